// Reads a fuzzer's bytes as the arguments of a sequence of model operations. Arguments come near
// the ranges the operations expect most of the time, so that play gets somewhere, and now and then
// as any 32-bit number, so that the refusals are exercised too. Running out of bytes reads zeros;
// Done() tells the operation loop to stop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tesmira {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool Done() const { return next_ >= size_; }

    std::uint8_t Byte() { return next_ < size_ ? data_[next_++] : 0; }

    std::uint64_t Seed() {
        std::uint64_t seed = 0;
        for (int i = 0; i < 8; ++i) seed = seed << 8 | Byte();
        return seed;
    }

    // One of `count` choices, for picking an operation.
    int Choice(int count) { return Byte() % count; }

    // Mostly a value from `low` - 2 to `high` + 2, sometimes any int.
    int Around(int low, int high) {
        const std::uint8_t kind = Byte();
        if (kind < 240) {
            const int span = high - low + 5;
            const int offset = (Byte() << 8 | Byte()) % span;
            return low - 2 + offset;
        }
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits = bits << 8 | Byte();
        int value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
};

// A fuzz target's own check: unlike assert, it stays on in every build type.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

}  // namespace tesmira
