/*
 * Turns a folder of .json recipes into clips that are looked up by name. The constructor parses
 * each recipe and stores either the result or the reason it was refused; find() makes a clip on
 * its first request and keeps it in the entry. forAssets() chooses a folder and forFolder() keeps
 * one library for it in function statics.
 */
#include "platform/audio/clip_library.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/serialization_context.h"
#include "platform/system/log.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tw {

ClipLibrary::ClipLibrary(std::string soundsFolder) : folder_(std::move(soundsFolder)) {
  namespace fs = std::filesystem;
  // With an error_code, is_directory answers false for a path it cannot examine instead of
  // throwing.
  std::error_code ec;
  if (!fs::is_directory(folder_, ec)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(folder_, ec)) {
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  }
  // Directory order is unspecified; sorting makes the log come out in the same order everywhere.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    Entry entry;
    try {
      entry.recipe = SoundRecipe::parse(AssetLibrary::readJson(file.string()), name, file.string());
    } catch (const SoundRecipeError& e) {
      entry.error = e.what();
    } catch (const SceneLoadError& e) {
      entry.error = e.what();
    }
    if (!entry.error.empty()) log::error("sound '{}' cannot be made: {}", name, entry.error);
    // A refused recipe is stored too, which lets get() tell "refused, and why" from "no such
    // file".
    entries_.emplace(name, std::move(entry));
  }
}

ClipLibrary& ClipLibrary::forFolder(const std::string& soundsFolder) {
  static std::map<std::string, std::unique_ptr<ClipLibrary>> libraries;
  // Every clip a scene names asks for its folder; resolving the path each time costs a walk of
  // the file system, so each spelling is resolved once.
  static std::map<std::string, ClipLibrary*, std::less<>> resolved;
  if (auto it = resolved.find(soundsFolder); it != resolved.end()) return *it->second;
  std::string key = soundsFolder;
  std::error_code ec;
  auto canonical = std::filesystem::weakly_canonical(soundsFolder, ec);
  if (!ec) key = canonical.string();
  // Two spellings such as "a/sounds" and "a/./sounds" resolve to one key and share a library. The
  // unique_ptr keeps its address fixed, so the plain pointers in `resolved` stay valid.
  auto& slot = libraries[key];
  if (!slot) slot = std::make_unique<ClipLibrary>(key);
  resolved.emplace(soundsFolder, slot.get());
  return *slot;
}

ClipLibrary& ClipLibrary::forAssets(const AssetLibrary* assets) {
  if (!assets) {
    if (Engine* engine = Engine::currentOrNull()) assets = engine->assets();
  }
  const std::string root = assets ? assets->root() : AssetLibrary::defaultRoot();
  return forFolder(root + "/sounds");
}

AudioClip ClipLibrary::find(const std::string& name) {
  auto it = entries_.find(name);
  if (it == entries_.end() || !it->second.recipe) return {};
  Entry& e = it->second;
  // Only the clip object is made here; synthesize() defers the rendering of its samples.
  if (!e.clip) e.clip = e.recipe->synthesize();
  return e.clip;
}

AudioClip ClipLibrary::get(const std::string& name) {
  if (AudioClip clip = find(name)) return clip;
  if (auto why = error(name)) throw SoundRecipeError(*why);
  throw SoundRecipeError("no sound '" + name + "' in " + folder_ + " (no " + name + ".json there)");
}

std::vector<std::string> ClipLibrary::names() const {
  std::vector<std::string> out;
  for (const auto& [name, e] : entries_) {
    if (e.recipe) out.push_back(name);
  }
  return out;
}

std::optional<std::string> ClipLibrary::error(const std::string& name) const {
  auto it = entries_.find(name);
  // A usable recipe and an unknown name both give nullopt.
  if (it == entries_.end() || it->second.recipe) return std::nullopt;
  return it->second.error;
}

}  // namespace tw
