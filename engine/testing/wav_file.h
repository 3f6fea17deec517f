// Writes small PCM WAV files (a sine tone) for audio tests and benchmarks, so
// they need no sound tools at run time. Header-only; depends on SDL2 (RWops).
#pragma once

#include <SDL.h>

#include <cmath>
#include <filesystem>

namespace engine::testing {

// 16-bit PCM; `frames` sample frames at `rate` Hz. False if the file cannot
// be written. Parent folders are created.
inline bool writeWavFrames(const std::filesystem::path& file, Uint32 frames, int rate = 22050,
                           int channels = 1) {
  std::filesystem::create_directories(file.parent_path());
  SDL_RWops* rw = SDL_RWFromFile(file.string().c_str(), "wb");
  if (!rw) return false;
  const Uint32 dataBytes = frames * channels * 2;
  bool ok = SDL_RWwrite(rw, "RIFF", 1, 4) == 4 && SDL_WriteLE32(rw, 36 + dataBytes) &&
            SDL_RWwrite(rw, "WAVEfmt ", 1, 8) == 8 && SDL_WriteLE32(rw, 16) &&
            SDL_WriteLE16(rw, 1) &&  // PCM
            SDL_WriteLE16(rw, channels) && SDL_WriteLE32(rw, rate) &&
            SDL_WriteLE32(rw, rate * channels * 2) && SDL_WriteLE16(rw, channels * 2) &&
            SDL_WriteLE16(rw, 16) && SDL_RWwrite(rw, "data", 1, 4) == 4 &&
            SDL_WriteLE32(rw, dataBytes);
  for (Uint32 i = 0; ok && i < frames; ++i) {
    auto sample = static_cast<Sint16>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
    for (int c = 0; ok && c < channels; ++c) ok = SDL_WriteLE16(rw, static_cast<Uint16>(sample));
  }
  return SDL_RWclose(rw) == 0 && ok;
}

// A tone of `seconds` (rounded to whole frames).
inline bool writeWav(const std::filesystem::path& file, double seconds, int rate = 22050,
                     int channels = 1) {
  return writeWavFrames(file, static_cast<Uint32>(std::lround(seconds * rate)), rate, channels);
}

}  // namespace engine::testing
