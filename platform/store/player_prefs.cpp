/*
 * Keeps one process-wide store behind static calls, together with a flag saying whether its
 * progress has failed to be kept. Opening swaps the store and clears the flag; reads and writes
 * then go through store(), which makes an in-memory store if none was opened. A failed write, or a
 * fall back to memory, ends in reportNotKept(), which logs, sets the flag and shows the toast.
 */
#include "platform/store/player_prefs.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/scene/state_dump.h"
#include "platform/system/device.h"
#include "platform/system/log.h"

namespace tw {
namespace {

static_assert(sizeof(int) == sizeof(std::int32_t), "stored integers are 32-bit");

std::unique_ptr<KeyValueStore>& current() {
  static std::unique_ptr<KeyValueStore> store;
  return store;
}

// Whether the notice has been shown for the store in use.
bool& notKept() {
  static bool value = false;
  return value;
}

std::function<std::string()>& noticeWords() {
  static std::function<std::string()> words;
  return words;
}

// Runs while globals are initialised; the comma expression discards the call's result and yields
// true, giving the call a variable to hang on.
[[maybe_unused]] const bool registered =
    (StateDump::addSection("store", &PlayerPrefs::dumpSection), true);

}  // namespace

void PlayerPrefs::open(const std::filesystem::path& folder) {
  // Opened into a local first: if this throws, neither the store in use nor its flag has changed.
  std::unique_ptr<KeyValueStore> opened = KeyValueStore::openFile(folder / kFileName);
  log::info("store: {}", opened->location());
  current() = std::move(opened);
  notKept() = false;
}

void PlayerPrefs::openInMemory() {
  current() = KeyValueStore::openInMemory();
  notKept() = false;
}

bool PlayerPrefs::openOrKeepInMemory(const std::filesystem::path& folder,
                                     const std::string& folderError) {
  std::string cause = folderError;
  if (cause.empty()) {
    try {
      open(folder);
      return true;
    } catch (const StoreError& e) {
      cause = e.what();
    }
  }
  // Must come before reportNotKept(): openInMemory() clears the flag, so the other order would
  // leave progressKept() true.
  openInMemory();
  reportNotKept(cause + "; progress is kept in memory for this run only");
  return false;
}

void PlayerPrefs::reportNotKept(std::string_view cause) {
  log::error("store: progress is not kept: {}", cause);
  // Tested after the logging, so three failed writes give three log lines but one toast.
  if (notKept()) return;
  notKept() = true;
  const std::function<std::string()>& words = noticeWords();
  Device::showToast(words ? words() : std::string(kNotKeptNotice));
}

void PlayerPrefs::setNotKeptNotice(std::function<std::string()> words) {
  noticeWords() = std::move(words);
}

bool PlayerPrefs::progressKept() {
  return !notKept();
}

// The reference lasts until the next open, which destroys the store behind it.
KeyValueStore& PlayerPrefs::store() {
  std::unique_ptr<KeyValueStore>& store = current();
  if (!store) store = KeyValueStore::openInMemory();
  return *store;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
  return store().getInt(key, defaultValue);
}

bool PlayerPrefs::SetInt(std::string_view key, int value) {
  if (store().setInt(key, value)) return true;
  reportNotKept("a write to " + store().location() + " failed");
  return false;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return store().getString(key, defaultValue);
}

bool PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  if (store().setString(key, value)) return true;
  reportNotKept("a write to " + store().location() + " failed");
  return false;
}

nlohmann::json PlayerPrefs::dumpSection() {
  // nlohmann's objects keep their keys sorted by byte, the order entries() lists them in.
  nlohmann::json section = nlohmann::json::object();
  for (const StoreEntry& entry : store().entries()) {
    // The visitor assigns the held type itself, so integer 7 is dumped as 7 and string "7" as "7".
    std::visit([&](const auto& value) { section[entry.key] = value; }, entry.value);
  }
  return section;
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return store().hasKey(key);
}

}  // namespace tw
