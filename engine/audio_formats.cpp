// Sound file lengths from their headers: WAV through SDL_LoadWAV, Ogg from
// the identification header of its first page and the granule position of
// its stream's last page. Depends on SDL2.
#include "engine/audio_formats.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

using Bytes = std::span<const unsigned char>;

uint32_t le16(const unsigned char* p) {
  return p[0] | p[1] << 8;
}
uint32_t le32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint64_t le64(const unsigned char* p) {
  return le32(p) | static_cast<uint64_t>(le32(p + 4)) << 32;
}

bool measureWav(Bytes bytes, float& seconds, std::string& error) {
  SDL_AudioSpec spec;
  Uint8* samples = nullptr;
  Uint32 length = 0;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw || !SDL_LoadWAV_RW(rw, 1, &spec, &samples, &length)) {
    error = SDL_GetError();
    return false;
  }
  SDL_FreeWAV(samples);
  double frameBytes = SDL_AUDIO_BITSIZE(spec.format) / 8.0 * spec.channels;
  seconds =
      frameBytes > 0 && spec.freq > 0 ? static_cast<float>(length / (frameBytes * spec.freq)) : 0;
  return true;
}

// An Ogg page at `at`: its header is whole and its body inside the bytes.
bool oggPage(Bytes b, size_t at, size_t& body, size_t& end) {
  if (at + 27 > b.size() || std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0) return false;
  size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return false;
  size_t size = 0;
  for (size_t k = 0; k < segments; ++k) size += b[at + 27 + k];
  body = at + 27 + segments;
  end = body + size;
  return end <= b.size();
}

// The first page holds the codec's identification header (its sample rate);
// the last page of the same stream holds the position of the last sample.
bool measureOgg(Bytes b, float& seconds, std::string& error) {
  size_t body = 0, end = 0;
  if (!oggPage(b, 0, body, end)) {
    error = "its first Ogg page is broken";
    return false;
  }
  uint32_t serial = le32(&b[14]);
  double rate = 0;
  uint64_t preSkip = 0;
  if (end - body >= 16 && b[body] == 1 && std::memcmp(&b[body + 1], "vorbis", 6) == 0) {
    rate = le32(&b[body + 12]);
  } else if (end - body >= 19 && std::memcmp(&b[body], "OpusHead", 8) == 0) {
    rate = 48000;  // Opus positions always count 48 kHz samples
    preSkip = le16(&b[body + 10]);
  } else {
    error = "an Ogg stream that is neither Vorbis nor Opus";
    return false;
  }
  if (rate <= 0) {
    error = "its Vorbis header gives no sample rate";
    return false;
  }
  for (size_t at = b.size() > 27 ? b.size() - 27 : 0;; --at) {
    if (b[at] == 'O' && oggPage(b, at, body, end) && le32(&b[at + 14]) == serial) {
      uint64_t granule = le64(&b[at + 6]);
      if (granule != ~uint64_t{0}) {
        seconds = granule > preSkip ? static_cast<float>((granule - preSkip) / rate) : 0;
        return true;
      }
    }
    if (at == 0) break;
  }
  error = "its Ogg stream has no end position";
  return false;
}

}  // namespace

bool measureAudioData(Bytes bytes, float& seconds, std::string& error) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    return measureOgg(bytes, seconds, error);
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 &&
      std::memcmp(bytes.data() + 8, "WAVE", 4) == 0)
    return measureWav(bytes, seconds, error);
  error = "neither a WAV nor an Ogg file";
  return false;
}

bool measureAudioFile(const std::filesystem::path& file, float& seconds, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
  return measureAudioData(bytes, seconds, error);
}

}  // namespace engine
