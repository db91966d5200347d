#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// Encodes pictures as PNG: 8 bits per channel, RGBA with straight alpha or RGB, no
// interlace. Tuned for snapshots taken inside a touch handler: every row gets the "up"
// filter (the previous row subtracted), which turns the flat areas and vertical gradients
// of drawn art into runs, and the rows are compressed by DeflateWriter.
class PngWriter {
public:
    // Premultiplied pixels in, row 0 at the top; RGB drops alpha (composited over black).
    // Sizes are the caller's to check (1 ... 8192 on each side).
    static void encode(const uint8_t* premultipliedRgba, int w, int h, bool isRGBA, std::vector<uint8_t>& png);
};

}  // namespace eng
