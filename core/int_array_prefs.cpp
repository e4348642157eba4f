/*
 * Converts integer arrays to text and back, and keeps that text in the player preferences. Storing
 * goes from integers to a typed byte buffer to Base64; reading runs the same steps in reverse, and
 * the first step that rejects its input supplies the reason that is logged. For example, {5}
 * becomes the bytes 01 05 00 00 00 and then the text "AQUAAAA=". An empty array still has its type
 * byte, so its encoded text is never empty, and an empty encoding can stand for failure.
 */
#include "core/int_array_prefs.h"

#include <openssl/evp.h>

#include <climits>

#include "platform/store/player_prefs.h"
#include "platform/system/log.h"

namespace IntArrayEncoding {
namespace {

// "=" is deliberately not accepted here, so padding that appears before the end of the text makes
// base64Decode fail.
bool inAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

std::vector<std::uint8_t> toBytes(std::span<const int> values) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(1 + 4 * values.size());
  bytes.push_back(kIntArrayType);
  for (int value : values) {
    // Shifting the unsigned form gives the same bytes on every machine, for negative values too:
    // 258 is written as 02 01 00 00 and -1 as four FF bytes.
    auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xffu));
    }
  }
  return bytes;
}

// `reason` is written without a null check on each failure path, so callers must pass a valid
// pointer.
std::optional<std::vector<int>> fromBytes(std::span<const std::uint8_t> bytes,
                                          std::string* reason) {
  // Must come before the length check, where size() - 1 would wrap around for an empty buffer.
  if (bytes.empty()) {
    *reason = "no bytes";
    return std::nullopt;
  }
  if ((bytes.size() - 1) % 4 != 0) {
    *reason = std::to_string(bytes.size()) + " bytes is not 1 + 4 per element";
    return std::nullopt;
  }
  if (bytes[0] != kIntArrayType) {
    *reason = "type code " + std::to_string(bytes[0]) + " is not an integer array";
    return std::nullopt;
  }
  std::vector<int> values;
  values.reserve((bytes.size() - 1) / 4);
  for (std::size_t at = 1; at < bytes.size(); at += 4) {
    std::uint32_t bits = 0;
    // Each byte is widened to 32 unsigned bits before the shift, so a top byte of 0x80 or more
    // does not shift into the sign bit of an int.
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(bytes[at + i]) << (8 * i);
    values.push_back(static_cast<int>(bits));  // two's complement, defined since C++20
  }
  return values;
}

std::string base64Encode(std::span<const std::uint8_t> bytes) {
  // OpenSSL takes and returns lengths as int. At this limit the text is 4 * (INT_MAX / 4)
  // characters long, which still fits.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX / 4 * 3)) return {};
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');  // EVP_EncodeBlock adds a NUL
  int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                static_cast<int>(bytes.size()));
  text.resize(static_cast<std::size_t>(written));
  return text;
}

std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text) {
  // EVP_DecodeBlock skips surrounding blanks, accepts "=" as a zero digit anywhere and counts
  // padding as data, so the text is checked here and the padding subtracted afterwards.
  if (text.size() % 4 != 0 || text.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  for (std::size_t i = 0; i < text.size() - padding; ++i) {
    if (!inAlphabet(text[i])) return std::nullopt;
  }
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3);
  if (text.empty()) return bytes;
  int decoded = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // The decoder yields three bytes for every four characters, padding included. "AQUAAAA=" gives 6
  // bytes, and the resize below drops the one that came from "=", leaving 5.
  if (decoded < 0 || static_cast<std::size_t>(decoded) != bytes.size()) return std::nullopt;
  bytes.resize(bytes.size() - padding);
  return bytes;
}

std::string encode(std::span<const int> values) {
  return base64Encode(toBytes(values));
}

std::optional<std::vector<int>> decode(std::string_view text, std::string* reason) {
  std::optional<std::vector<std::uint8_t>> bytes = base64Decode(text);
  if (!bytes) {
    *reason = "not Base64";
    return std::nullopt;
  }
  return fromBytes(*bytes, reason);
}

}  // namespace IntArrayEncoding

std::vector<int> IntArrayPrefs::read(std::string_view key, int defaultValue, int defaultSize) {
  if (!tw::PlayerPrefs::HasKey(key)) {
    return std::vector<int>(static_cast<std::size_t>(defaultSize > 0 ? defaultSize : 0),
                            defaultValue);
  }
  // An integer stored under the key reads as "", which is reported as unreadable below.
  std::string text = tw::PlayerPrefs::GetString(key);
  std::string reason;
  std::optional<std::vector<int>> values = IntArrayEncoding::decode(text, &reason);
  if (!values) {
    tw::log::error("stored integer array \"{}\" is unreadable ({}); read as empty", key, reason);
    return {};
  }
  return std::move(*values);
}

bool IntArrayPrefs::store(std::string_view key, std::span<const int> values) {
  std::string text = IntArrayEncoding::encode(values);
  // The type byte makes every buffer non-empty, so empty text can only mean that base64Encode
  // refused the size. Nothing is written then, and the old value stays.
  if (text.empty()) {
    tw::log::error("integer array \"{}\" of {} elements is too large to store", key, values.size());
    return false;
  }
  return tw::PlayerPrefs::SetString(key, text);
}

int IntArrayPrefs::elementAt(std::span<const int> values, int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= values.size()) return 0;
  return values[static_cast<std::size_t>(index)];
}
