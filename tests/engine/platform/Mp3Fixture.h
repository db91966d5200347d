#pragma once

#include <cstdint>
#include <string>

// Builds small MP3 streams: layer III frame headers with zeroed payloads.
namespace mp3 {

struct Format {
    uint8_t versionBits;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    uint8_t bitrateIndex;
    unsigned frameBytes;  // without padding
    double frameSeconds;
};

// 128 kbps at 44.1 kHz; 64 kbps at 22.05 kHz; 32 kbps at 11.025 kHz.
inline const Format kMpeg1{3, 9, 417, 1152.0 / 44100};
inline const Format kMpeg2{2, 8, 208, 576.0 / 22050};
inline const Format kMpeg25{0, 4, 208, 576.0 / 11025};

inline std::string frame(const Format& f, bool padding = false) {
    std::string out(f.frameBytes + (padding ? 1 : 0), '\0');
    out[0] = static_cast<char>(0xFF);
    out[1] = static_cast<char>(0xE0 | (f.versionBits << 3) | (1 << 1) | 1);  // layer III, no CRC
    out[2] = static_cast<char>((f.bitrateIndex << 4) | (padding ? 2 : 0));
    out[3] = static_cast<char>(0x44);
    return out;
}

inline std::string frames(const Format& f, int count) {
    std::string out;
    for (int i = 0; i < count; ++i) out += frame(f, i % 3 == 1);
    return out;
}

// An ID3v2.4 tag whose body holds bytes that look like a frame header.
inline std::string id3Tag(size_t bodySize = 300) {
    std::string body(bodySize, 'T');
    for (size_t i = 0; i + 4 < bodySize; i += 50) body.replace(i, 4, frame(kMpeg1).substr(0, 4));
    std::string out = "ID3";
    out += '\x04';
    out += '\x00';
    out += '\x00';
    out += static_cast<char>((bodySize >> 21) & 0x7F);
    out += static_cast<char>((bodySize >> 14) & 0x7F);
    out += static_cast<char>((bodySize >> 7) & 0x7F);
    out += static_cast<char>(bodySize & 0x7F);
    return out + body;
}

}  // namespace mp3
