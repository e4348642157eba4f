#include "scenery/effects.h"

#include "core/global.h"
#include "platform/input/input.h"
#include "platform/physics/collision_2d.h"
#include "platform/physics/physics_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sorting_layers.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/time.h"
#include "platform/scene/type_registry.h"
#include "platform/scene/world_limits.h"
#include "platform/system/language.h"
#include "platform/system/log.h"
#include "platform/ui/text.h"
#include "presentation/texts.h"

#include <algorithm>
#include <cmath>

namespace {

// The text label of `owner`'s object (its interface Text, else its TextMesh), or null with an
// error naming the object.
tw::Component* textLabelOf(const tw::Behaviour& owner, const char* type) {
  if (auto* text = owner.GetComponent<tw::ui::Text>()) return text;
  if (auto* mesh = owner.GetComponent<tw::TextMesh>()) return mesh;
  tw::log::error("{} on '{}': the object has no text label to fade", type,
                 owner.gameObject().path());
  return nullptr;
}

tw::Colored* coloredOf(const tw::Ref<tw::Component>& label) {
  return dynamic_cast<tw::Colored*>(label.get());
}

// Any key, mouse button or finger held this frame.
bool playerHoldsSomething() {
  return tw::Input::anyKey() || tw::Input::touchCount() > 0;
}

}  // namespace

// ---- TextFadeIn

void TextFadeIn::Start() {
  label_ = textLabelOf(*this, "TextFadeIn");
  if (!label_) return;
  StartCoroutine(FadeIn());
}

tw::Routine TextFadeIn::FadeIn() {
  tw::Colored* label = coloredOf(label_);
  if (!label) co_return;
  tw::Color c = label->color();
  if (!(fadeOutTime > 0.0f)) {
    // No time to fade over: the label is simply shown.
    c.a = 1.0f;
    label->setColor(c);
    co_return;
  }
  c.a = 0.0f;
  label->setColor(c);
  for (;;) {
    label = coloredOf(label_);
    if (!label) co_return;
    c = label->color();
    if (c.a >= 1.0f) co_return;
    c.a += tw::Time::deltaTime / fadeOutTime;
    label->setColor(c);
    co_await tw::NextFrame();
  }
}

// ---- TextFadeout

void TextFadeout::Start() {
  label_ = textLabelOf(*this, "TextFadeout");
}

void TextFadeout::Update() {
  if (playerHoldsSomething()) FadeOut();
}

void TextFadeout::FadeOut() {
  if (!label_) label_ = textLabelOf(*this, "TextFadeout");
  if (!label_) return;
  StartCoroutine(FadeOutSequence());
}

tw::Routine TextFadeout::FadeOutSequence() {
  // Blending the colour found at the start towards transparent black by p is scaling it by
  // 1 - p. Each step scales the label's colour of the moment by this fade's own progress since
  // its last step, so a fade alone gives exactly that blend, and fades that overlap (a new one
  // every frame a finger is held) stack instead of overwriting each other: the label goes faster
  // than one fade would take it.
  if (!(fadeOutTime > kStartT)) {
    // No time to fade over: the label is simply cleared.
    if (tw::Colored* target = coloredOf(label_)) target->setColor({0.0f, 0.0f, 0.0f, 0.0f});
    co_return;
  }
  float kept = 1.0f;  // 1 - p of this fade's last step
  for (float t = kStartT; t < fadeOutTime; t += tw::Time::deltaTime) {
    tw::Colored* target = coloredOf(label_);
    if (!target) co_return;
    const float keep = 1.0f - std::min(1.0f, t / fadeOutTime);
    const float step = keep / kept;
    const tw::Color c = target->color();
    target->setColor({c.r * step, c.g * step, c.b * step, c.a * step});
    kept = keep;
    co_await tw::NextFrame();
  }
}

// ---- RenderText

std::optional<texts::WaterHintLayout> RenderText::hintLayout(int level) {
  switch (level) {
    case 25:
    case 28:
      return texts::WaterHintLayout::OneColumn;
    case 27:
      return texts::WaterHintLayout::TwoColumns;
    default:
      return std::nullopt;
  }
}

void RenderText::Start() {
  text_ = GetComponent<tw::TextMesh>();
  if (!text_) {
    tw::log::error("RenderText on '{}': the object has no 3D text to show the hint on",
                   gameObject().path());
  } else {
    if (const auto layout = hintLayout(Global::currentLevel)) {
      const tw::SystemLanguage language = tw::Language::system();
      if (const auto hint = texts::waterHintText(language, *layout)) {
        text_->text = *hint;
        text_->language = std::string(texts::hanFormsFor(language));
      }
    }
    text_->setSortingLayerName(kSortingLayer);
    text_->sortingOrder = kSortingOrder;
  }
  startTime = tw::Time::time;
}

void RenderText::Update() {
  timeLeft = startTime + static_cast<float>(fadeTime) - tw::Time::time;
  if (timeLeft > 0.0f && text_) text_->material.color.a = timeLeft / static_cast<float>(fadeTime);
}

void RenderText::StartFading(int seconds) {
  fadeTime = seconds;
  startTime = tw::Time::time;
}

// ---- Explosion2D

void Explosion2D::Start() {
  tw::CircleCollider2D* circle = GetComponent<tw::CircleCollider2D>();
  if (!circle) {
    circle = &gameObject().AddComponent<tw::CircleCollider2D>();
    circle->setIsTrigger(true);
  }
  // The wave starts from its centre: a circle of the scene's (or the default) size would take
  // in the bodies near the centre before the blast, and they would never enter it again.
  circle->setRadius(current_radius);
  explosion_radius = circle;
}

void Explosion2D::Update() {
  explosionTimer -= tw::Time::deltaTime;
  if (explosionTimer < 0.0f) exploded = true;
}

void Explosion2D::FixedUpdate() {
  if (exploded) DoExplosion();
}

void Explosion2D::DoExplosion() {
  if (current_radius < explosionSize) {
    current_radius = std::min(current_radius + explosionRate, explosionSize);
  } else {
    setEnabled(false);
    explosionForce = 0.0f;
  }
  if (tw::CircleCollider2D* circle = explosion_radius.get()) {
    circle->setRadius(current_radius);
    wakeBodiesInside();
  }
}

void Explosion2D::wakeBodiesInside() const {
  // A resting body sleeps, and a sleeping body meets no trigger that grows over it.
  const tw::CircleCollider2D& circle = *explosion_radius;
  const tw::Vec3 scale = circle.transform().lossyScale();
  const float radius = circle.radius() * std::max(std::fabs(scale.x), std::fabs(scale.y));
  const tw::Vec2 centre = circle.transform().TransformPoint(circle.offset());
  const std::uint32_t mask = tw::Physics2D::GetLayerCollisionMask(gameObject().layer());
  for (tw::Collider2D* c : tw::Physics2D::OverlapCircleAll(centre, radius, mask)) {
    if (tw::Rigidbody2D* body = c->attachedRigidbody(); body && body->IsSleeping()) body->WakeUp();
  }
}

void Explosion2D::OnTriggerEnter2D(tw::Collider2D& other) {
  if (!exploded) return;
  tw::Rigidbody2D* body = other.attachedRigidbody();
  if (!body) return;
  const tw::Vec2 offset = other.transform().position().xy() - transform().position().xy();
  const tw::Vec2 d = offset * explosionForce;
  body->AddForce({explodeX * d.x, explodeY * d.y});
}

// ---- Clean-up

void AutoDestroy::Start() {
  tw::Destroy(&gameObject(), delay);
}

void self_destruct::Start() {
  time = kTime;
  tw::Destroy(&gameObject(), time);
}

void destroyondisactive::Start() {
  if (tw::GameObject* panel = tw::GameObject::Find(kPanelName)) gameoverpanelfor = panel;
  watching_ = gameoverpanelfor && gameoverpanelfor->activeInHierarchy();
  if (!watching_) {
    tw::log::info("destroyondisactive on '{}': no active \"{}\" at its start; the object stays",
                  gameObject().path(), kPanelName);
  }
}

void destroyondisactive::Update() {
  if (!watching_) return;
  const tw::GameObject* panel = gameoverpanelfor.get();
  if (panel && panel->activeInHierarchy()) return;
  watching_ = false;
  tw::Destroy(&gameObject());
}

void DESTROYONCOLLISION::OnCollisionEnter2D(const tw::Collision2D& collision) {
  const tw::GameObject* other = collision.gameObject.get();
  const tw::Collider2D* collider = collision.collider.get();
  const bool player = (other && other->CompareTag(kTag)) ||
                      (collider && collider->CompareTag(kTag));
  if (player) tw::Destroy(&gameObject());
}

// ---- Registration

TW_COMPONENT(TextFadeIn).field("fadeOutTime", &TextFadeIn::fadeOutTime);

TW_COMPONENT(TextFadeout)
    .field("fadeOutTime", &TextFadeout::fadeOutTime)
    .message("FadeOut", &TextFadeout::FadeOut);

TW_COMPONENT(RenderText)
    .field("fadeTime", &RenderText::fadeTime)
    .field("startTime", &RenderText::startTime)
    .field("timeLeft", &RenderText::timeLeft)
    .field("textColor", &RenderText::textColor)
    .message("StartFading", &RenderText::StartFading);

TW_COMPONENT(Explosion2D)
    .field("explosionTimer", &Explosion2D::explosionTimer)
    .field("explosionRate", &Explosion2D::explosionRate)
    .within(tw::limits::kMaxExtent)
    .field("explosionSize", &Explosion2D::explosionSize)
    .within(tw::limits::kMaxExtent)
    .field("explosionForce", &Explosion2D::explosionForce)
    .field("current_radius", &Explosion2D::current_radius)
    .within(tw::limits::kMaxExtent)
    .field("explodeY", &Explosion2D::explodeY)
    .field("explodeX", &Explosion2D::explodeX)
    .field("exploded", &Explosion2D::exploded)
    .field("explosion_radius", &Explosion2D::explosion_radius)
    .message("DoExplosion", &Explosion2D::DoExplosion);

TW_COMPONENT(AutoDestroy).field("delay", &AutoDestroy::delay);

TW_COMPONENT(self_destruct).field("time", &self_destruct::time);

TW_COMPONENT(destroyondisactive).field("gameoverpanelfor", &destroyondisactive::gameoverpanelfor);

TW_COMPONENT(DESTROYONCOLLISION);
