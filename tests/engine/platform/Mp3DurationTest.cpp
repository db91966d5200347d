/*
 * Feeds generated MP3 streams to the duration scanner and compares the frame count and the seconds
 * with values worked out from the frame format. The streams are built in memory from the fixture's
 * frames and tags, with junk, cuts or altered header bytes added, and one test goes through a real
 * file instead.
 */
#include <gtest/gtest.h>

#include "Mp3Fixture.h"
#include "PlatformFixture.h"
#include "engine/platform/Mp3Duration.h"

using eng::Mp3Duration;

namespace {

// The length comes from the string and not from a terminator, which matters because the frame
// payloads are zero bytes.
Mp3Duration::Result scanText(const std::string& s) {
    return Mp3Duration::scan(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

TEST(Mp3Duration, SumsFrameDurationsAndSkipsWhatIsNotAudio) {
    // Frames 1, 4 and 7 of the ten carry a padding byte, which makes 7 * 417 + 3 * 418 = 4173
    // bytes. Padding changes where the next header lies but not the duration: 10 * 1152 / 44100 is
    // about 0.261 s.
    const std::string ten = mp3::frames(mp3::kMpeg1, 10);
    const std::string lone = mp3::frame(mp3::kMpeg1).substr(0, 4);
    struct Case {
        const char* what;
        std::string bytes;
        size_t frames;
        double seconds;
    } cases[] = {
        {"MPEG-1 frames", ten, 10, 10 * mp3::kMpeg1.frameSeconds},
        {"behind an ID3v2 tag with fake sync bytes", mp3::id3Tag() + ten, 10,
         10 * mp3::kMpeg1.frameSeconds},
        {"two ID3v2 tags", mp3::id3Tag(20) + mp3::id3Tag(40) + ten, 10,
         10 * mp3::kMpeg1.frameSeconds},
        {"MPEG-2", mp3::frames(mp3::kMpeg2, 7), 7, 7 * mp3::kMpeg2.frameSeconds},
        {"MPEG-2.5", mp3::frames(mp3::kMpeg25, 4), 4, 4 * mp3::kMpeg25.frameSeconds},
        {"an ID3v1 trailer", ten + "TAG" + std::string(125, ' '), 10,
         10 * mp3::kMpeg1.frameSeconds},
        {"junk before the first frame", std::string(33, '\x01') + ten, 10,
         10 * mp3::kMpeg1.frameSeconds},
        {"a truncated last frame", ten + mp3::frame(mp3::kMpeg1).substr(0, 100), 10,
         10 * mp3::kMpeg1.frameSeconds},
        {"garbage", "this is not a sound file at all\n", 0, 0},
        {"a lone header inside garbage", "junk" + lone + std::string(2000, 'j'), 0, 0},
        {"a tag longer than the file", mp3::id3Tag(5000).substr(0, 400) + ten, 0, 0},
        {"nothing", "", 0, 0},
    };
    // In the case of the overlong tag, the header announces 5000 bytes but only 400 are left of
    // the tag, so the ten real frames behind it fall inside the announced body and must not count.
    for (const Case& c : cases) {
        Mp3Duration::Result r = scanText(c.bytes);
        EXPECT_EQ(r.frames, c.frames) << c.what;
        EXPECT_NEAR(r.seconds, c.seconds, 1e-9) << c.what;
    }
}

TEST(Mp3Duration, RefusesReservedAndFreeFormatHeaders) {
    struct Case {
        const char* what;
        int byteIndex;
        uint8_t value;
    } cases[] = {
        {"reserved version", 1, 0xEB},
        {"layer I", 1, 0xFF},
        {"free bitrate", 2, 0x00},
        {"bad bitrate", 2, 0xF0},
        {"reserved sample rate", 2, 0x9C},
        {"reserved emphasis", 3, 0x46},
    };
    // The sound header is FF FB 90 44, and a case overwrites one byte of it. In 0xEB, for example,
    // the two version bits become 01, which the format reserves. The frame is repeated five times
    // because a lone header is not counted anyway; with followers in place, a count of zero must
    // come from the altered field.
    for (const Case& c : cases) {
        std::string f = mp3::frame(mp3::kMpeg1);
        f[c.byteIndex] = static_cast<char>(c.value);
        std::string stream;
        for (int i = 0; i < 5; ++i) stream += f;
        EXPECT_EQ(scanText(stream).frames, 0u) << c.what;
    }
}

using Mp3DurationFile = PlatformFixture;

TEST_F(Mp3DurationFile, ReadsFilesAndGivesZeroForMissingOnes) {
    std::string path = writeFile("voice.mp3", mp3::id3Tag() + mp3::frames(mp3::kMpeg1, 3));
    EXPECT_EQ(Mp3Duration::scanFile(path).frames, 3u);
    std::filesystem::remove(path);
    EXPECT_EQ(Mp3Duration::scanFile(path).frames, 0u);
}

}  // namespace
