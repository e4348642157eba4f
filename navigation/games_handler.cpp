/*
 * Reads and writes the hub's game entries and opens the scene of the chosen one.
 */
#include "navigation/games_handler.h"

#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

namespace tw {

void FieldCodec<GamesData>::load(GamesData& out, const nlohmann::json& in, LoadContext& ctx) {
  if (!in.is_object()) ctx.fail("expected an object with \"gameName\", got " + detail::describeJson(in));
  // Filled aside and moved into out only after the whole object has been read. An object without
  // keys passes and gives an empty gameName.
  GamesData read;
  for (const auto& [key, value] : in.items()) {
    if (key != "gameName") ctx.fail("unknown key \"" + key + "\"; a game entry has \"gameName\"");
    FieldCodec<std::string>::load(read.gameName, value, ctx);
  }
  out = std::move(read);
}

nlohmann::json FieldCodec<GamesData>::save(const GamesData& v, const SaveContext&) {
  return {{"gameName", v.gameName}};
}

}  // namespace tw

void GamesHandler::SelectGame(int index) {
  // The size is cast to int so that the comparison stays signed. The negative test must come
  // before the cast to size_t below, which would turn -1 into a huge index.
  if (index < 0 || index >= static_cast<int>(_gamesData.size())) {
    tw::log::warn("GamesHandler: no game at index {} (the hub lists {})", index, _gamesData.size());
    return;
  }
  tw::SceneManager::LoadScene(_gamesData[static_cast<std::size_t>(index)].gameName);
}

TW_COMPONENT(GamesHandler)
    .field("_gamesData", &GamesHandler::_gamesData)
    .message("SelectGame", &GamesHandler::SelectGame);
