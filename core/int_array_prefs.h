// Integer arrays in the key-value store, kept as one string value per key.
//
// Encoding (fixed: stored progress must read back on any device):
//   byte 0          the array-type code, 1 for an integer array (0 float, 2 bool, 3 string,
//                   4..7 vectors, quaternion, colour are reserved and never written)
//   bytes 1+4i..4+4i element i, 32-bit two's complement, least significant byte first, whatever
//                   the byte order of the machine
// and the whole buffer as standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
//
// Reading is strict: text that is not canonical-length Base64 of that alphabet, an empty decode,
// a length that is not 1 + 4n bytes, or another type code is "unreadable": an error naming the
// key is logged, the result is empty, and the stored value is left alone until the next
// successful store replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace IntArrayEncoding {

inline constexpr std::uint8_t kIntArrayType = 1;

// The byte buffer of `values` (type byte first).
std::vector<std::uint8_t> toBytes(std::span<const int> values);

// The elements held by `bytes`, or nullopt with `*reason` set when the buffer is not an integer
// array.
std::optional<std::vector<int>> fromBytes(std::span<const std::uint8_t> bytes, std::string* reason);

// Standard Base64 with padding and no line breaks.
std::string base64Encode(std::span<const std::uint8_t> bytes);

// The bytes of `text`, or nullopt when its length is not a multiple of 4, it holds a character
// outside the alphabet, or "=" appears anywhere but in the last two places.
std::optional<std::vector<std::uint8_t>> base64Decode(std::string_view text);

// base64Encode(toBytes(values)).
std::string encode(std::span<const int> values);

// The elements held by `text`, or nullopt with `*reason` set.
std::optional<std::vector<int>> decode(std::string_view text, std::string* reason);

}  // namespace IntArrayEncoding

class IntArrayPrefs {
 public:
  IntArrayPrefs() = delete;

  // The array stored under `key`; `defaultSize` copies of `defaultValue` when the key is absent
  // (a negative size counts as 0); empty, with an error logged, when the stored value is
  // unreadable.
  static std::vector<int> read(std::string_view key, int defaultValue, int defaultSize);

  // Stores `values` under `key`. True when the store committed it.
  static bool store(std::string_view key, std::span<const int> values);

  // values[index], or 0 when the array has no such element. Every read of one element of a
  // stored array goes through here: a stored array may be shorter than the caller expects.
  static int elementAt(std::span<const int> values, int index);
};
