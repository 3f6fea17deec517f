// Coloured pictures kept in the app's data folder: a texture written as a PNG
// file atomically (a temporary file beside it, synced, then renamed over the
// old one), and read back. Depends on the engine's textures and log and on
// SDL2_image.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/texture.h"

// Writes `texture` to `file` as a PNG. The folder is made when missing. The
// old file stays whole until the new one has been written out completely,
// so a crash or a full disk never leaves half a picture. On failure the
// reason is put in `error` and false returned.
bool savePicturePng(const engine::Texture& texture, const std::filesystem::path& file,
                    std::string* error = nullptr);

// Reads a PNG written by savePicturePng (or any picture SDL2_image reads)
// into a texture of its size; null with the reason in `error` when the file
// is missing or broken.
std::shared_ptr<engine::Texture> loadPicturePng(const std::filesystem::path& file,
                                                std::string* error = nullptr);
