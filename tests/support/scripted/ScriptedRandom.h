// A random source that plays back a fixed list of values, for tests that need a model to draw
// exactly these cells or directions. Running past the end of the list is a test error.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <vector>

#include "RandomSource.h"

namespace tesmira {

class ScriptedRandom : public RandomSource {
public:
    explicit ScriptedRandom(std::vector<double> values) : values_(std::move(values)) {}

    // The value U for which floor(U x n) is `choice`: the middle of its interval.
    static double Choosing(int choice, int n) { return (choice + 0.5) / n; }

    double Next() override {
        if (next_ == values_.size()) throw std::out_of_range("ScriptedRandom ran out of values");
        return values_[next_++];
    }

    std::size_t Used() const { return next_; }

private:
    std::vector<double> values_;
    std::size_t next_ = 0;
};

}  // namespace tesmira
