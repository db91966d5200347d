// The deflate writer on arbitrary bytes and distance lists: zlib must read every stream it
// writes back to the very bytes it was given (blocks, codes and Adler-32 alike).
//
// Input: one byte of settings, then its parameters, then the data.
//   settings & 3 == 0: a distance list follows: a count (0..7) and that many 16-bit
//                      distances, little end first (0 and those past 32768 are ignored);
//              == 1 / 2 / 3: the distances of RGB / RGBA / RGBA rows, for a row width in
//                      the next two bytes (1..4096 pixels);
//   settings & 0x1C == 0x1C: the data is repeated (each copy turned a little) past one
//                 block's worth of symbols, so that the stream has at least two blocks (an
//                 eighth of the inputs: such a run takes a hundred times longer).

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/DeflateWriter.h"

namespace {

// zlib's own reading: the whole stream, to exactly the bytes expected, no more.
bool readsBackAs(const std::vector<uint8_t>& stream, const std::vector<uint8_t>& data) {
    std::vector<uint8_t> back(data.size() + 1);
    uLongf length = back.size();
    uLong used = stream.size();
    return uncompress2(back.data(), &length, stream.data(), &used) == Z_OK &&
           used == stream.size() && length == data.size() &&
           std::equal(data.begin(), data.end(), back.begin());
}

// Rows of a picture with flat areas and steps, as filtered image data looks: a seed that
// gets past the literal-only streams at once.
std::string rowsSeed(uint8_t settings, int width, int channels, int rows) {
    std::string s(1, char(settings));
    s += char(width & 0xFF);
    s += char(width >> 8);
    for (int y = 0; y < rows; ++y) {
        s += char(2);
        for (int x = 0; x < width * channels; ++x) s += char((x / (channels * 5) + y / 3) % 4);
    }
    return s;
}

void writeSeeds() {
    const char* dir = std::getenv("PG_FUZZ_SEED_DIR");
    if (!dir) return;
    const std::string seeds[] = {
        rowsSeed(1, 40, 3, 30),
        rowsSeed(2, 33, 4, 20),
        rowsSeed(2 | 0x1C, 64, 4, 8),
        std::string("\x00\x03\x01\x00\x04\x00\x00\x80", 8) + std::string(600, 'a'),
        std::string("\x1C\x00", 2) + "no distances, stretched",
    };
    int n = 0;
    for (const std::string& seed : seeds)
        std::ofstream(std::string(dir) + "/seed_" + std::to_string(n++), std::ios::binary) << seed;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    writeSeeds();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    if (size < 1) return 0;
    const uint8_t settings = bytes[0];
    size_t at = 1;
    std::vector<uint32_t> distances;
    if ((settings & 3) == 0) {
        const size_t count = at < size ? bytes[at++] % 8 : 0;
        for (size_t k = 0; k < count && at + 2 <= size; ++k, at += 2)
            distances.push_back(uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8);
    } else {
        if (at + 2 > size) return 0;
        const uint32_t width = 1 + (uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8) % 4096;
        at += 2;
        const uint32_t channels = (settings & 3) == 1 ? 3 : 4;
        distances = {channels, width * channels + 1};
    }
    std::vector<uint8_t> data(bytes + at, bytes + size);
    if ((settings & 0x1C) == 0x1C && !data.empty()) {
        const size_t piece = data.size();
        const size_t copies = (eng::DeflateWriter::kBlockSymbols + 1000) / piece + 1;
        data.resize(piece * copies);
        uint8_t* p = data.data();
        for (size_t i = piece; i < data.size(); ++i) p[i] = uint8_t(p[i - piece] + (i % 97 == 0));
    }

    std::vector<uint8_t> stream;
    eng::DeflateWriter(distances).write(data.data(), data.size(), stream);
    if (!readsBackAs(stream, data)) std::abort();
    return 0;
}
