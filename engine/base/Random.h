#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// The one seedable random source behind the platform's arc4random() and the C library's
// rand(): the game calls these instead, so that a seed repeats a whole run.
class Random {
public:
    // Restarts the generator and drops any scripted values left.
    static void seed(uint64_t value);
    // The next values of next32, handed out in this order before the generator goes on
    // where it stood; replaces any left from an earlier call. Tests script a run with it.
    static void script(const std::vector<uint32_t>& values);
    // Scripted values not yet handed out.
    static size_t scriptedLeft();
    static uint32_t next32();
};

// Uniform over the whole 32-bit range.
inline uint32_t arc4random() { return Random::next32(); }
// Uniform over [0, RAND_MAX] of the C library.
int rand();
// Uniform over [0, upperBound), without modulo bias; 0 for a bound of 0.
uint32_t arc4random_uniform(uint32_t upperBound);

}  // namespace eng
