/*
 * Seeds the default-constructed generator from the high-resolution clock's current tick count.
 */
#include <chrono>

#include "RandomSource.h"

namespace tesmira {

ClockRandom::ClockRandom()
    : engine_(static_cast<std::uint64_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

}  // namespace tesmira
