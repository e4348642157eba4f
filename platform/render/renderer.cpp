/*
 * Checks layer names set from code, computes world boxes and registers the serialized fields. The
 * scene key "sortingLayerName" binds to the SortingLayerName struct, so loading a scene goes
 * through that type's codec and not through setSortingLayerName.
 */
#include "platform/render/renderer.h"

#include "platform/scene/type_registry.h"
#include "platform/system/log.h"

#include <algorithm>

namespace tw {

void Renderer::setSortingLayerName(const std::string& name) {
  if (SortingLayers::current().indexOf(name) < 0) {
    log::error("Renderer on '{}': unknown sorting layer '{}'; drawing it on \"Default\"",
               gameObject().name(), name);
  }
  sortingLayer.name = name;
}

// A rotated box needs all four corners: the unit square turned by 45 degrees spans about -0.71 to
// 0.71 in x and 0 to 1.41 in y.
Rect2 Renderer::boundsThrough(const Affine2& m, const Rect2& local) {
  const Vec2 c[4] = {m.apply({local.minX, local.minY}), m.apply({local.maxX, local.minY}),
                     m.apply({local.minX, local.maxY}), m.apply({local.maxX, local.maxY})};
  Rect2 r{c[0].x, c[0].y, c[0].x, c[0].y};
  for (Vec2 p : c) {
    r.minX = std::min(r.minX, p.x);
    r.minY = std::min(r.minY, p.y);
    r.maxX = std::max(r.maxX, p.x);
    r.maxY = std::max(r.maxY, p.y);
  }
  return r;
}

TW_COMPONENT(Renderer)
    .field("sortingLayerName", &Renderer::sortingLayer)
    .field("sortingOrder", &Renderer::sortingOrder);

}  // namespace tw
