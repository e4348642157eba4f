// What the fuzz targets share: a scratch folder of their own, files written into it, quiet logs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace tw::fuzz {

// A folder private to this process (under $TMPDIR, or /dev/shm when it exists, so that the
// writes of every input stay in memory), removed when the process ends normally.
const std::filesystem::path& scratchDir();

// Replaces `file` with the bytes given.
void writeFile(const std::filesystem::path& file, const std::uint8_t* data, std::size_t size);
void writeFile(const std::filesystem::path& file, std::string_view text);

// Turns the engine's log off (every refused input would log an error); TW_FUZZ_LOG=1 keeps it,
// for looking at what one input does.
void quietLogs();

// The shipped assets folder (TARNWICK_ASSETS when set).
std::filesystem::path shippedAssets();

}  // namespace tw::fuzz
