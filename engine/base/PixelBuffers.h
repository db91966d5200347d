#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Large pixel buffers given back when a picture or drawing target goes and taken again by
// the next one, so that a photo made of several window-sized pictures does not fault fresh
// pages in every time. Small buffers are not kept; at most a few large ones are. Safe from
// any thread.
class PixelBuffers {
public:
    // Buffers below this size are left to the allocator.
    static constexpr size_t kMinKept = 256 * 1024;
    // At most this many buffers, and this many bytes, wait for reuse.
    static constexpr size_t kMaxKept = 6;
    static constexpr size_t kMaxKeptBytes = 64u * 1024 * 1024;

    // `bytes` zero bytes, in a kept buffer of a fitting capacity when there is one.
    static std::vector<uint8_t> take(size_t bytes);
    // An empty vector with room for `bytes`, for a caller that fills it itself: a kept
    // buffer of a fitting capacity when there is one, untouched memory otherwise.
    static std::vector<uint8_t> reserve(size_t bytes);
    // Keeps the buffer for a later take when it is large and there is room; else frees it.
    // The buffer is left empty.
    static void giveBack(std::vector<uint8_t>& buffer);
    // Frees every kept buffer.
    static void clear();
    // How many buffers wait for reuse.
    static size_t kept();
};

}  // namespace eng
