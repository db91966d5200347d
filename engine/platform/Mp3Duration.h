#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace eng {

// The playing time of an MP3, summed from its own MPEG-1/2/2.5 layer III frame headers
// (so VBR files come out right). ID3v2 tags at the start are skipped; bytes between
// frames are skipped too, but a frame met while searching counts only when the next
// header follows it (or the data ends with it), so stray 0xFF bytes are not taken for
// audio. A truncated last frame is not counted. Data with no valid frame lasts 0 s.
class Mp3Duration {
public:
    struct Result {
        double seconds = 0;
        size_t frames = 0;
    };

    // Scans `size` bytes at `data` (may be null when size is 0).
    static Result scan(const uint8_t* data, size_t size);
    // Reads and scans the file at a full path; 0 frames when it cannot be read.
    static Result scanFile(const std::string& fullPath);
    // The length in bytes of the ID3v2 tags at the start (0 when there are none).
    static size_t id3Length(const uint8_t* data, size_t size);
};

}  // namespace eng
