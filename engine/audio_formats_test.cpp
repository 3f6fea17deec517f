// Sound lengths read from headers: Ogg streams built page by page here
// (Vorbis and Opus, pages of other streams, continued pages, broken ones)
// and WAV files of several formats, without an audio device.
#include "engine/audio_formats.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/testing/temp_dir.h"
#include "engine/testing/wav_file.h"

namespace engine {
namespace {

using Bytes = std::vector<unsigned char>;
// Ogg gives a page on which no packet finishes a granule position of -1, which is all 64 bits set
// when held unsigned.
constexpr uint64_t kNoPosition = ~uint64_t{0};  // a page that ends no packet

// Appends the low `bytes` bytes of v, least significant first: 44100 (0xAC44) in 4 bytes becomes
// 44 AC 00 00. Past the eighth byte it writes zeros, because shifting a 64-bit value by 64 or more
// is undefined; the 12 bytes of bitrates below rely on this.
void putLe(Bytes& b, uint64_t v, int bytes) {
  for (int k = 0; k < bytes; ++k) b.push_back(k < 8 ? static_cast<unsigned char>(v >> (8 * k)) : 0);
}

// One Ogg page holding `body` (at most 255 bytes, one segment); the checksum
// is left 0, since only the headers are read.
Bytes oggPage(uint64_t granule, uint32_t serial, const Bytes& body) {
  // After the magic come the version and the header type flags. The flags are 0 on every page, the
  // first and last included, so these streams can only be measured by a reader that does not need
  // begin or end marks.
  Bytes b{'O', 'g', 'g', 'S', 0, 0};
  putLe(b, granule, 8);
  putLe(b, serial, 4);
  putLe(b, 0, 4);  // sequence
  putLe(b, 0, 4);  // checksum
  // One segment, then its length, which ends a header of 28 bytes. The cast would wrap for a body
  // over 255 bytes, and the page would then claim less than it holds.
  b.push_back(1);
  b.push_back(static_cast<unsigned char>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The body comes to 30 bytes, so a page holding it is 58 bytes long. The rate is the one field the
// cases below vary.
Bytes vorbisHeader(uint32_t rate) {
  Bytes b{1, 'v', 'o', 'r', 'b', 'i', 's'};
  putLe(b, 0, 4);  // version
  b.push_back(2);  // channels
  putLe(b, rate, 4);
  putLe(b, 0, 12);  // bitrates
  b.push_back(0xb8);
  b.push_back(1);
  return b;
}

Bytes opusHeader(uint16_t preSkip) {
  Bytes b{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, 2};
  putLe(b, preSkip, 2);
  putLe(b, 44100, 4);  // the input's rate, which positions do not use
  putLe(b, 0, 2);
  b.push_back(0);
  return b;
}

Bytes join(std::initializer_list<Bytes> pages) {
  Bytes out;
  for (const Bytes& p : pages) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kAudio(40, 0x55);  // a packet's worth of stand-in audio data

// A null `error` means the bytes must be measured and `seconds` is compared; otherwise the
// measuring must fail and `seconds` is not looked at.
struct OggCase {
  const char* name;
  Bytes bytes;
  float seconds;      // when measured
  const char* error;  // a word of the reason when not
};

TEST(AudioFormatsTest, OggLengthComesFromTheFirstAndLastPagesOfOneStream) {
  // For Vorbis the length is the last usable position over the rate: 88200 / 44100 = 2 s, and
  // 33075 / 22050 = 1.5 s where the middle page would give 0.5. For Opus it is (48312 - 312) /
  // 48000 = 1 s, whatever rate the header names, and a position of 100 below the pre-skip of 312
  // gives 0, not a negative length.
  const OggCase cases[] = {
      {"vorbis", join({oggPage(0, 7, vorbisHeader(44100)), oggPage(88200, 7, kAudio)}), 2.0f,
       nullptr},
      {"vorbis at 22 kHz over three pages",
       join({oggPage(0, 7, vorbisHeader(22050)), oggPage(11025, 7, kAudio),
             oggPage(33075, 7, kAudio)}),
       1.5f, nullptr},
      {"opus counts 48 kHz after its pre-skip",
       join({oggPage(0, 9, opusHeader(312)), oggPage(48000 + 312, 9, kAudio)}), 1.0f, nullptr},
      {"opus shorter than its pre-skip",
       join({oggPage(0, 9, opusHeader(312)), oggPage(100, 9, kAudio)}), 0.0f, nullptr},
      {"a last page that ends no packet is passed over",
       join({oggPage(0, 7, vorbisHeader(44100)), oggPage(44100, 7, kAudio),
             oggPage(kNoPosition, 7, kAudio)}),
       1.0f, nullptr},
      {"a page of another stream at the end is passed over",
       join({oggPage(0, 7, vorbisHeader(44100)), oggPage(22050, 7, kAudio),
             oggPage(999999, 8, kAudio)}),
       0.5f, nullptr},
      {"a cut-off last page is passed over",
       [] {
         Bytes b = join({oggPage(0, 7, vorbisHeader(44100)), oggPage(44100, 7, kAudio),
                         oggPage(999999, 7, kAudio)});
         // An audio page is 28 + 40 = 68 bytes, so this leaves its header whole and 30 of its 40
         // body bytes. The position 999999 can still be read, and using it would give about 22.7 s
         // instead of 1.
         b.resize(b.size() - 10);
         return b;
       }(),
       1.0f, nullptr},
      {"truncated first page",
       [] {
         Bytes b = oggPage(0, 7, vorbisHeader(44100));
         // Leaves the 28 bytes of page header and 2 of the 30 body bytes, so the magic is right
         // but the page is shorter than its segment table says.
         b.resize(30);
         return b;
       }(),
       0, "first Ogg page"},
      {"theora",
       join({oggPage(0, 7, Bytes{0x80, 't', 'h', 'e', 'o', 'r', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
             oggPage(100, 7, kAudio)}),
       0, "neither Vorbis nor Opus"},
      {"no sample rate", join({oggPage(0, 7, vorbisHeader(0)), oggPage(100, 7, kAudio)}), 0,
       "sample rate"},
      {"no end position", join({oggPage(kNoPosition, 7, vorbisHeader(44100))}), 0,
       "no end position"},
  };
  for (const OggCase& c : cases) {
    SCOPED_TRACE(c.name);
    // No case expects -1, so a success that forgot to set the length would be caught.
    float seconds = -1;
    std::string error;
    bool ok = measureAudioData(c.bytes, seconds, error);
    if (c.error) {
      EXPECT_FALSE(ok);
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    } else {
      ASSERT_TRUE(ok) << error;
      EXPECT_NEAR(seconds, c.seconds, 1e-6);
    }
  }
}

TEST(AudioFormatsTest, WavLengthIsFramesOverRateInEveryLayout) {
  testing::TempDir dir;
  struct WavCase {
    int rate, channels;
    double seconds;
  };
  // Each length is a whole number of frames (11025, 55125, 800 and 36000), so no rounding in the
  // written file can blur the comparison.
  for (WavCase w : {WavCase{22050, 1, 0.5}, WavCase{44100, 2, 1.25}, WavCase{8000, 1, 0.1},
                    WavCase{48000, 2, 0.75}}) {
    SCOPED_TRACE(std::to_string(w.rate) + " Hz, " + std::to_string(w.channels) + " channels");
    // Named by the rate alone, so two cases with the same rate would share a file.
    auto file = dir.path() / ("tone" + std::to_string(w.rate) + ".wav");
    ASSERT_TRUE(testing::writeWav(file, w.seconds, w.rate, w.channels));
    float seconds = 0;
    std::string error;
    ASSERT_TRUE(measureAudioFile(file, seconds, error)) << error;
    // Finer than one frame even at 48 kHz, where a frame lasts about 2.1e-5 s, so a count that is
    // off by one fails.
    EXPECT_NEAR(seconds, w.seconds, 1e-5);
  }
}

TEST(AudioFormatsTest, OtherBytesAndMissingFilesAreRefusedWithAReason) {
  testing::TempDir dir;
  // The length is passed because the text holds zero bytes, at which a plain C string would end.
  // The 16 bytes stop right after the "fmt " tag, before that chunk's size.
  const std::string headerOnly("RIFF\x24\0\0\0WAVEfmt ", 16);
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // a word of the reason; null: any reason
  };
  const Case cases[] = {
      {"text", "this is not a sound", "neither a WAV nor an Ogg"},
      {"empty", "", "neither a WAV nor an Ogg"},
      {"a WAV cut after its header", headerOnly, nullptr},
      {"Ogg magic and garbage", std::string("OggS\0\2garbage", 13), "first Ogg page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float seconds = 0;
    std::string error;
    // Every case is saved as .wav, yet the one with Ogg magic must be refused as a bad Ogg page:
    // the bytes decide the format, not the extension.
    EXPECT_FALSE(measureAudioFile(dir.write(std::string("broken/") + c.name + ".wav", c.bytes),
                                  seconds, error));
    EXPECT_FALSE(error.empty());
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
  float seconds = 0;
  std::string error;
  EXPECT_FALSE(measureAudioFile(dir.path() / "nothing.ogg", seconds, error));
  // Compared whole, unlike the reasons above, because the header promises this exact text.
  EXPECT_EQ(error, "cannot be read");
}

}  // namespace
}  // namespace engine
