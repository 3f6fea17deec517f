// What every fuzz harness shares: a scratch folder of its own, quiet logs,
// and a check that stops the run with a message when a property fails (the
// sanitizers catch the crashes themselves). Depends on the engine's log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace fuzz {

// Called once from each harness's LLVMFuzzerInitialize: silences the log's
// echo (a broken input is logged each time, millions of times) and makes the
// scratch folder, removed when the process exits.
void setUp();
const std::filesystem::path& scratch();
// Writes `bytes` to a file below the scratch folder, making its folders.
std::filesystem::path writeFile(const std::string& relative, std::string_view bytes);

std::string_view text(const uint8_t* data, size_t size);

// Aborts with `what` when `ok` is false, so libFuzzer keeps the input.
void check(bool ok, std::string_view what);

}  // namespace fuzz
