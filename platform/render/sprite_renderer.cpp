#include "platform/render/sprite_renderer.h"

#include "platform/render/draw_list.h"
#include "platform/render/sprite_images.h"
#include "platform/scene/type_registry.h"

#include <cmath>

namespace tw {

Affine2 SpriteRenderer::localToWorld() const {
  Affine2 m = transform().localToWorld();
  if (flipX || flipY) m = m * Affine2::trs({}, 0.0f, {flipX ? -1.0f : 1.0f, flipY ? -1.0f : 1.0f});
  return m;
}

bool SpriteRenderer::worldBounds(Rect2& out) const {
  if (!sprite) return false;
  out = boundsThrough(localToWorld(), sprite.bounds());
  return true;
}

void SpriteRenderer::draw(RenderContext& ctx) {
  if (!sprite || color_.a <= 0.0f) return;
  const Affine2 m = ctx.worldToPixels * localToWorld();
  if (ctx.spriteImages) {
    const Vec2 scale{std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
    if (const SpriteImages::Entry* e = ctx.spriteImages->find(sprite, scale)) {
      const Rect2& box = e->localBox;
      const Color c = sprite.tint() ? color_ : Color{1.0f, 1.0f, 1.0f, color_.a};
      ctx.list.addImage(e->image,
                        {m.apply({box.minX, box.maxY}), m.apply({box.maxX, box.maxY}),
                         m.apply({box.maxX, box.minY}), m.apply({box.minX, box.minY})},
                        c);
      return;
    }
  }
  ctx.list.addMesh(*sprite.mesh(), m, color_, sprite.tint());
}

TW_COMPONENT(SpriteRenderer)
    .base<Renderer>()
    .field("sprite", &SpriteRenderer::sprite)
    .property<Color>("color", &SpriteRenderer::color, &SpriteRenderer::setColor)
    .field("flipX", &SpriteRenderer::flipX)
    .field("flipY", &SpriteRenderer::flipY);

}  // namespace tw
