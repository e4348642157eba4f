// Fuzz target: the input-script reader. Each input is the text of a --script file, read the way
// the runner reads it (ScriptedInput::load) and, when accepted, delivered frame by frame into an
// input state as the engine would. A refused file must end in an InputScriptError; anything else
// escaping, or a sanitizer report, is a fault.
#include "fuzz/support/fuzz_support.h"

#include "platform/input/input_state.h"
#include "platform/input/scripted_input.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

constexpr int kSteppedFrames = 600;

struct Reader {
  std::filesystem::path file = tw::fuzz::scratchDir() / "script.json";
  Reader() { tw::fuzz::quietLogs(); }
};

Reader& reader() {
  static Reader r;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  reader();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader& r = reader();
  tw::fuzz::writeFile(r.file, data, size);
  std::unique_ptr<tw::ScriptedInput> script;
  try {
    script = tw::ScriptedInput::load(r.file.string());
  } catch (const tw::InputScriptError&) {
    return 0;
  }
  // Deliver every entry, one frame at a time for the first frames, then whatever is left at the
  // last entry's frame (a script may name frames far apart).
  tw::InputState state;
  const int last = script->lastFrame();
  for (int frame = 1; frame <= last && frame <= kSteppedFrames && !script->finished(); ++frame) {
    script->deliver(frame, state);
    state.beginFrame(frame / 60.0);
  }
  script->deliver(last, state);
  state.beginFrame(last / 60.0);
  state.beginFrame(last / 60.0 + 1.0);
  return 0;
}
