/*
 * Hands out 32-bit numbers, scripted ones first and then splitmix64 output, with one mutex over
 * both sources. rand and arc4random_uniform draw through next32, so they use up scripted values
 * too.
 */
#include "engine/base/Random.h"

#include <cstdlib>
#include <deque>
#include <mutex>

namespace eng {

namespace {
// splitmix64 seeding a xoshiro128**-like state would do; splitmix64 alone is enough here.
std::mutex g_mutex;
uint64_t g_state = 0x853c49e6748fea9bULL;
std::deque<uint32_t> g_script;
}  // namespace

void Random::seed(uint64_t value) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_state = value;
    g_script.clear();
}

void Random::script(const std::vector<uint32_t>& values) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_script.assign(values.begin(), values.end());
}

size_t Random::scriptedLeft() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_script.size();
}

uint32_t Random::next32() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_script.empty()) {
        const uint32_t value = g_script.front();
        g_script.pop_front();
        return value;
    }
    uint64_t z = (g_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    return static_cast<uint32_t>(z >> 32);
}

int rand() { return static_cast<int>(Random::next32() % (static_cast<uint32_t>(RAND_MAX) + 1u)); }

uint32_t arc4random_uniform(uint32_t upperBound) {
    // Bounds 0 and 1 draw nothing, so a script keeps its place; 0 would also divide by zero below.
    if (upperBound < 2) return 0;
    // This is 2^32 mod upperBound in 32-bit arithmetic: for 10 it is 6, so draws 0 to 5 are
    // rejected and the other 4294967290 split evenly.
    uint32_t min = (0u - upperBound) % upperBound;
    for (;;) {
        uint32_t r = Random::next32();
        if (r >= min) return r % upperBound;
    }
}

}  // namespace eng
