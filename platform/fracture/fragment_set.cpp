#include "platform/fracture/fragment_set.h"

#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

#include <algorithm>

namespace tw {

FragmentSet::FragmentSet() : pieces_(std::make_shared<std::vector<Ref<GameObject>>>()) {}

std::size_t FragmentSet::aliveCount() const {
  return static_cast<std::size_t>(std::count_if(
      pieces_->begin(), pieces_->end(), [](const Ref<GameObject>& r) { return r.alive(); }));
}

void FragmentSet::add(GameObject& piece) {
  pieces_->push_back(Ref<GameObject>(&piece));
}

void FragmentSet::deleteFragments() {
  Engine* engine = Engine::currentOrNull();
  if (!engine) return;
  for (const Ref<GameObject>& r : *pieces_) {
    if (GameObject* o = r.get()) engine->destroy(*o);
  }
  pieces_->clear();
}

void FieldCodec<FragmentSet>::load(FragmentSet& out, const nlohmann::json& in, LoadContext& ctx) {
  // The list lives on the heap and is not resized after this, so the references can be fixed
  // up in place once every object of the file exists.
  FieldCodec<std::vector<Ref<GameObject>>>::load(*out.pieces_, in, ctx);
}

nlohmann::json FieldCodec<FragmentSet>::save(const FragmentSet& v, const SaveContext& ctx) {
  return FieldCodec<std::vector<Ref<GameObject>>>::save(*v.pieces_, ctx);
}

}  // namespace tw
