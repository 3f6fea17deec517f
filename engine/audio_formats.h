// Reading the length of a sound file from its headers, without an audio
// device: WAV through SDL's own reader, Ogg (Vorbis or Opus) from the
// stream's first and last pages. This is how clips are measured when no
// device can be opened, and what the mixer's decoded lengths are checked
// against. Depends on SDL2 only.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace engine {

// The length in seconds of a WAV or Ogg file's bytes. False with a reason in
// `error` when the bytes are neither, or broken: a truncated page, an Ogg
// stream that is neither Vorbis nor Opus, no sample rate, no end position.
bool measureAudioData(std::span<const unsigned char> bytes, float& seconds, std::string& error);

// The same for a file; "cannot be read" when it cannot be opened.
bool measureAudioFile(const std::filesystem::path& file, float& seconds, std::string& error);

}  // namespace engine
