/*
 * Holds the virtual time in one process-wide atomic, so any thread may read it.
 */
#include "engine/base/Clock.h"

#include <atomic>

namespace eng {

namespace {
std::atomic<double> g_now{0.0};
}

double Clock::now() { return g_now.load(); }

void Clock::advance(double seconds) { g_now.store(g_now.load() + seconds); }

void Clock::reset() { g_now.store(0.0); }

}  // namespace eng
