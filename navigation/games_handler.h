// GamesHandler: the hub's list of games. Each entry of `_gamesData` names the scene that opens
// one game; a game button calls SelectGame with its index. An index outside the list loads
// nothing and logs a warning.
//
// Scene form: "_gamesData": [ { "gameName": "Main Menu_Gibbet" }, { "gameName": "MainMenu" } ]
#pragma once

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"

#include <string>
#include <vector>

struct GamesData {
  // The scene to load for this game.
  std::string gameName;
};

namespace tw {
template <>
struct FieldCodec<GamesData> {
  // An object with the key "gameName"; any other key is refused.
  static void load(GamesData& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const GamesData& v, const SaveContext& ctx);
};
}  // namespace tw

class GamesHandler : public tw::Behaviour {
 public:
  std::vector<GamesData> _gamesData;

  void SelectGame(int index);
};
