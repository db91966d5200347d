/*
 * Adds up the duration of an MP3 by walking from frame header to frame header. scanFile() loads
 * the bytes through FileUtils, scan() steps over leading tags with id3Length(), and parseHeader()
 * gives each frame's length and sample count. The walk is either locked, right after a counted
 * frame, or searching byte by byte.
 */
#include "engine/platform/Mp3Duration.h"

#include <vector>

#include "engine/platform/FileUtils.h"

namespace eng {

namespace {

struct FrameHeader {
    size_t length = 0;       // bytes, header included
    unsigned samples = 0;    // per channel
    unsigned sampleRate = 0;
    unsigned version = 0;    // the raw 2-bit version field
};

// Kilobits per second by bitrate index (0 = free format and 15 = bad are refused).
const unsigned kBitrateV1[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
const unsigned kBitrateV2[16] = {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0};

// Needs 4 readable bytes at `p`. `out` is filled only once the fields have passed the checks.
bool parseHeader(const uint8_t* p, FrameHeader& out) {
    if (p[0] != 0xFF || (p[1] & 0xE0) != 0xE0) return false;
    unsigned version = (p[1] >> 3) & 3;  // 0: 2.5, 1: reserved, 2: 2, 3: 1
    unsigned layer = (p[1] >> 1) & 3;    // 1: layer III
    unsigned bitrateIndex = p[2] >> 4;
    unsigned rateIndex = (p[2] >> 2) & 3;
    unsigned padding = (p[2] >> 1) & 1;
    // Must come before the table lookup: rate index 3 would read past the end of `rates`.
    if (version == 1 || layer != 1 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return false;
    }
    if ((p[3] & 3) == 2) return false;  // reserved emphasis
    static const unsigned rates[3] = {44100, 48000, 32000};
    unsigned rate = rates[rateIndex];
    if (version == 2) rate /= 2;
    if (version == 0) rate /= 4;
    bool mpeg1 = version == 3;
    unsigned kbps = mpeg1 ? kBitrateV1[bitrateIndex] : kBitrateV2[bitrateIndex];
    out.samples = mpeg1 ? 1152 : 576;
    // 1152 samples / 8 bits * 1000 gives 144000, and 576 samples give 72000. At 128 kbps and 44100
    // Hz, 144000 * 128 / 44100 rounds down to 417 bytes, or 418 with padding.
    out.length = (mpeg1 ? 144000u : 72000u) * kbps / rate + padding;
    out.sampleRate = rate;
    out.version = version;
    return out.length >= 4;
}

}  // namespace

size_t Mp3Duration::id3Length(const uint8_t* data, size_t size) {
    size_t pos = 0;
    // Some files carry more than one tag in a row.
    while (size - pos >= 10 && data[pos] == 'I' && data[pos + 1] == 'D' && data[pos + 2] == '3') {
        const uint8_t* h = data + pos;
        if (h[3] == 0xFF || h[4] == 0xFF) break;
        if ((h[6] | h[7] | h[8] | h[9]) & 0x80) break;  // the size is "syncsafe": 7 bits a byte
        // Size bytes 0, 0, 2, 1 give 2 * 128 + 1 = 257; with the 10-byte header the tag takes 267
        // bytes, or 277 with a footer.
        size_t body = (size_t(h[6]) << 21) | (size_t(h[7]) << 14) | (size_t(h[8]) << 7) | h[9];
        size_t total = 10 + body + ((h[5] & 0x10) ? 10 : 0);
        // A tag claiming more than the remaining data swallows it all, so scan() finds no frames.
        if (total > size - pos) return size;
        pos += total;
    }
    return pos;
}

Mp3Duration::Result Mp3Duration::scan(const uint8_t* data, size_t size) {
    Result result;
    if (!data || size < 4) return result;
    size_t pos = id3Length(data, size);
    bool locked = false;  // true right after a frame: the next header is trusted
    while (pos + 4 <= size) {
        FrameHeader h;
        // The length check also keeps `next` below within the data.
        bool accept = parseHeader(data + pos, h) && h.length <= size - pos;
        if (accept && !locked) {
            size_t next = pos + h.length;
            FrameHeader n;
            // Version and sample rate must agree with the next header, but the bitrate may differ,
            // as it does in VBR files.
            accept = next == size ||
                     (next + 4 <= size && parseHeader(data + next, n) && n.version == h.version &&
                      n.sampleRate == h.sampleRate);
        }
        if (!accept) {
            locked = false;
            ++pos;
            continue;
        }
        result.frames += 1;
        // At 44100 Hz a frame of 1152 samples adds about 0.026 s.
        result.seconds += static_cast<double>(h.samples) / h.sampleRate;
        pos += h.length;
        locked = true;
    }
    return result;
}

Mp3Duration::Result Mp3Duration::scanFile(const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::getInstance()->readFile(fullPath, bytes)) return Result{};
    return scan(bytes.data(), bytes.size());
}

}  // namespace eng
