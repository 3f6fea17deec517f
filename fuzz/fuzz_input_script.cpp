// Fuzzes the input script parser: the bytes are a script. What parses must
// hold only what the format allows (times in order, finite numbers, fingers
// 0 to 9), and feeding it to the input must not crash. Depends on
// app/input_script.cpp and the engine's input.
#include <cmath>

#include "app/input_script.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<app::ScriptEvent> events;
  std::string error;
  if (!app::parseInputScript(std::string(fuzz::text(data, size)), "fuzz.txt", events, error)) {
    fuzz::check(error.rfind("fuzz.txt:", 0) == 0, "an error names the file and line");
    return 0;
  }
  fuzz::check(error.empty(), "a script that parses reports no error");
  engine::Input input;
  double last = 0;
  for (const app::ScriptEvent& e : events) {
    fuzz::check(std::isfinite(e.seconds) && e.seconds >= last, "times are finite and in order");
    fuzz::check(std::isfinite(e.position.x) && std::isfinite(e.position.y), "positions are finite");
    fuzz::check(e.finger >= 0 && e.finger <= app::kMaxFinger, "fingers are 0 to 9");
    last = e.seconds;
    for (auto device : {engine::DeviceType::Desktop, engine::DeviceType::Handheld})
      app::feedEvent(input, device, e);
    input.beginFrame();
  }
  return 0;
}
