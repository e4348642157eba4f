// FragmentSet: the pieces one explosion made, kept apart from the object that exploded.
//
// The exploded object is destroyed, and its Explodable with it; what the game keeps to delete the
// pieces later is this set. Copies share the same pieces, so a set stored in a list outlives the
// component it came from. The pieces are weak references: one destroyed by other means simply
// reads as gone.
#pragma once

#include "platform/scene/field_codec.h"
#include "platform/scene/ref.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace tw {

class GameObject;

class FragmentSet {
 public:
  FragmentSet();

  const std::vector<Ref<GameObject>>& pieces() const { return *pieces_; }
  std::size_t size() const { return pieces_->size(); }
  bool empty() const { return pieces_->empty(); }
  // Pieces not yet freed.
  std::size_t aliveCount() const;
  void add(GameObject& piece);

  // Destroys every piece still alive (at the end of the frame, as any Destroy) and forgets them.
  // Nothing happens when none is left or no engine runs.
  void deleteFragments();

  // True when both name the same pieces.
  bool sharesWith(const FragmentSet& other) const { return pieces_ == other.pieces_; }

 private:
  friend struct FieldCodec<FragmentSet>;
  std::shared_ptr<std::vector<Ref<GameObject>>> pieces_;
};

// In scene files and dumps: the list of the pieces' objects.
template <>
struct FieldCodec<FragmentSet> {
  static void load(FragmentSet& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const FragmentSet& v, const SaveContext& ctx);
};

}  // namespace tw
