/*
 * Recycles large byte buffers through one process-wide list guarded by a mutex. reserve moves the
 * tightest fit out of the list, take zero-fills what reserve returns, and giveBack adds a buffer
 * while the limits allow. g_keptBytes must equal the sum of the listed capacities, so the list and
 * the sum change together under the lock.
 */
#include "engine/base/PixelBuffers.h"

#include <mutex>
#include <utility>

namespace eng {

namespace {

std::mutex g_mutex;
std::vector<std::vector<uint8_t>> g_kept;
size_t g_keptBytes = 0;

}  // namespace

std::vector<uint8_t> PixelBuffers::take(size_t bytes) {
    std::vector<uint8_t> out = reserve(bytes);
    out.assign(bytes, 0);
    return out;
}

std::vector<uint8_t> PixelBuffers::reserve(size_t bytes) {
    std::vector<uint8_t> out;
    if (bytes >= kMinKept) {
        std::lock_guard<std::mutex> lock(g_mutex);
        // The smallest kept buffer that holds it, and not one more than twice as large.
        size_t best = g_kept.size();
        for (size_t i = 0; i < g_kept.size(); ++i) {
            const size_t c = g_kept[i].capacity();
            // A request for 300000 bytes accepts capacities from 300000 to 600001, since c / 2
            // rounds down.
            if (c >= bytes && c / 2 <= bytes && (best == g_kept.size() || c < g_kept[best].capacity()))
                best = i;
        }
        if (best != g_kept.size()) {
            out = std::move(g_kept[best]);
            g_keptBytes -= out.capacity();
            g_kept.erase(g_kept.begin() + std::ptrdiff_t(best));
        }
    }
    out.clear();
    out.reserve(bytes);
    return out;
}

void PixelBuffers::giveBack(std::vector<uint8_t>& buffer) {
    // Declared before the lock, so a buffer refused by the limits is freed after the mutex is
    // released.
    std::vector<uint8_t> gone = std::move(buffer);
    buffer.clear();
    const size_t c = gone.capacity();
    if (c < kMinKept) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_kept.size() >= kMaxKept || g_keptBytes + c > kMaxKeptBytes) return;
    g_keptBytes += c;
    g_kept.push_back(std::move(gone));
}

void PixelBuffers::clear() {
    std::vector<std::vector<uint8_t>> freed;
    std::lock_guard<std::mutex> lock(g_mutex);
    freed.swap(g_kept);
    g_keptBytes = 0;
}

size_t PixelBuffers::kept() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_kept.size();
}

}  // namespace eng
