#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Adler-32 (RFC 1950) of bytes given piece by piece.
class Adler32 {
public:
    void update(const uint8_t* data, size_t size);
    uint32_t value() const { return s2_ << 16 | s1_; }

private:
    uint32_t s1_ = 1, s2_ = 0;
};

// Writes a zlib stream (a deflate stream with its header and Adler-32) of filtered image
// rows, for the PNG writer. Speed comes first: repeats are looked for only at the few
// distances where filtered image data repeats (the previous pixel, the previous row), and
// every block gets Huffman codes fitted to it. The output is a standard stream that any
// inflater reads.
class DeflateWriter {
public:
    // Literals and matches in each block but the last.
    static constexpr size_t kBlockSymbols = size_t(1) << 16;

    // The match distances to try, each 1..32768; others are ignored.
    explicit DeflateWriter(std::vector<uint32_t> distances);

    // Appends the whole stream for `size` bytes of `data` to `out`. The working buffers stay
    // with the calling thread for its next stream. A caller that has summed the bytes as it
    // made them gives their checksum, which must be of exactly these bytes.
    void write(const uint8_t* data, size_t size, std::vector<uint8_t>& out,
               const Adler32* checksum = nullptr);

private:
    struct Symbol;
    class Bits;

    // One deflate block with its own codes; `last` sets the final-block flag.
    void writeBlock(const Symbol* symbols, size_t count, bool last, Bits& bits);

    std::vector<uint32_t> distances_;
};

}  // namespace eng
