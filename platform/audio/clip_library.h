// ClipLibrary: the named clips of one asset folder, made from its sounds/*.json recipes.
//
// Opening a library reads and checks every recipe of the folder at once (a recipe that cannot
// be used is logged with the reason and its clip is missing; the others stay usable). A clip
// asked for is kept for the life of the process, its samples synthesized the first time they
// are needed (when it first plays on a device), so the same name gives the same clip, sample
// for sample, in every engine and every run.
//
// One library exists per sounds folder per process; `forAssets` finds or opens it. Main thread
// only.
#pragma once

#include "platform/audio/audio_clip.h"
#include "platform/audio/sound_recipe.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tw {

class AssetLibrary;

class ClipLibrary {
 public:
  // Reads the recipes in `soundsFolder`; a folder that does not exist is an empty library.
  explicit ClipLibrary(std::string soundsFolder);

  // The library of `assets`' sounds/ folder; with null, that of the current engine's assets,
  // else of the default asset folder (AssetLibrary::defaultRoot).
  static ClipLibrary& forAssets(const AssetLibrary* assets);
  static ClipLibrary& forFolder(const std::string& soundsFolder);

  const std::string& folder() const { return folder_; }

  // The clip NAME; empty when the folder has no usable recipe of that name.
  AudioClip find(const std::string& name);
  // The clip NAME; throws SoundRecipeError saying why when there is none.
  AudioClip get(const std::string& name);

  // Names of the usable recipes, in name order.
  std::vector<std::string> names() const;
  // Why the recipe NAME was refused, if it was.
  std::optional<std::string> error(const std::string& name) const;

 private:
  struct Entry {
    std::optional<SoundRecipe> recipe;
    std::string error;
    AudioClip clip;
  };
  std::string folder_;
  std::map<std::string, Entry> entries_;
};

}  // namespace tw
