// Fuzz target: the integer-array encoding's decoder. Each input is a stored text value. A text
// the decoder accepts must re-encode to a text of the same length that decodes to the same
// elements (stored progress must read back the same, however often it is rewritten); the Base64
// layer must keep the same promise for its bytes.
#include "fuzz/support/fuzz_support.h"

#include "core/int_array_prefs.h"

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

void require(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "int_array_decoder: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tw::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (auto bytes = IntArrayEncoding::base64Decode(text)) {
    const std::string again = IntArrayEncoding::base64Encode(*bytes);
    require(again.size() == text.size(), "re-encoded bytes differ in length");
    require(IntArrayEncoding::base64Decode(again) == bytes, "re-encoded bytes decode differently");
  }
  std::string reason;
  if (auto values = IntArrayEncoding::decode(text, &reason)) {
    const std::string again = IntArrayEncoding::encode(*values);
    require(again.size() == text.size(), "re-encoded array differs in length");
    std::string secondReason;
    require(IntArrayEncoding::decode(again, &secondReason) == values,
            "re-encoded array decodes differently");
  } else {
    require(!reason.empty(), "refused without a reason");
  }
  return 0;
}
