/*
 * Mirrors an interface element as it wakes under a right-to-left language, then turns over the
 * listed icons.
 */
#include "presentation/right_to_left_layout.h"

#include "platform/scene/game_object.h"
#include "platform/scene/type_registry.h"
#include "platform/system/language.h"
#include "platform/system/log.h"
#include "platform/ui/mirror.h"
#include "platform/ui/rect_transform.h"

void RightToLeftLayout::Awake() {
  // A second mirroring would undo the first, so `mirrored_` allows only one.
  if (mirrored_ || !tw::Language::rightToLeft(tw::Language::system())) return;
  auto* rect = dynamic_cast<tw::RectTransform*>(&transform());
  if (!rect) {
    tw::log::error("RightToLeftLayout on '{}': the object is not an interface element",
                   gameObject().name());
    return;
  }
  tw::mirrorHorizontally(*rect);
  for (const auto& ref : flipped) {
    // A reference that leads to no object is skipped.
    if (tw::GameObject* o = ref.get()) {
      tw::Vec3 s = o->transform().localScale();
      // Only the sign changes: an x scale of 1.5 becomes -1.5.
      s.x = -s.x;
      o->transform().setLocalScale(s);
    }
  }
  mirrored_ = true;
}

TW_COMPONENT(RightToLeftLayout).field("flipped", &RightToLeftLayout::flipped);
