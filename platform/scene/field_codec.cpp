/*
 * Turns JSON field values into colours, object references and templates, and writes references and
 * templates back as JSON. The loaders report a bad value through the context's fail(), and the
 * code after such a call relies on it not returning. Colours and templates are set at once, while
 * object references are queued with defer() and looked up by a later fix-up.
 */
#include "platform/scene/field_codec.h"

#include "platform/scene/assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/system/json_text.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace tw::detail {

std::string describeJson(const nlohmann::json& j) {
  return std::string(j.type_name()) + " " + jsonExcerpt(j);
}

// Writes straight into `out` as it goes, so a bad third element leaves the first two already
// replaced. A list shorter than `max` leaves the remaining slots as the caller set them.
void loadFloats(float* out, std::size_t min, std::size_t max, const nlohmann::json& in,
                LoadContext& ctx) {
  if (!in.is_array() || in.size() < min || in.size() > max) {
    ctx.fail("expected a list of " + std::to_string(min) +
             (min == max ? "" : " to " + std::to_string(max)) + " numbers, got " + describeJson(in));
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (!in[i].is_number()) ctx.fail("expected numbers, got " + describeJson(in));
    auto v = jsonFloat(in[i]);
    if (!v) failNumber(in[i], ctx, "float");
    out[i] = *v;
  }
}

// Picks the message for a number the caller could not convert. The quoted limit depends on the
// exact text "float"; any other `type` gets the double limit. For a float field, 1e39 is quoted as
// written, while 1e400 is described in words.
void failNumber(const nlohmann::json& in, LoadContext& ctx, const char* type) {
  if (!in.is_number()) ctx.fail("expected a number, got " + describeJson(in));
  // Text like 1e400 is read as infinity, which JSON cannot show: say so instead of "null".
  const bool infinite = in.is_number_float() && !std::isfinite(in.get<double>());
  ctx.fail(std::string("number out of range (a ") + type + " field takes finite numbers up to " +
           (std::string(type) == "float" ? "3.4e38" : "1.8e308") + "), got " +
           (infinite ? std::string("a number too large to hold") : jsonExcerpt(in)));
}

// Looks at a single value, a list, or a list of lists; anything nested deeper, or not readable as
// a number, is passed over. The bound itself is accepted.
void checkWithin(const nlohmann::json& in, float bound, LoadContext& ctx) {
  auto check = [&](const nlohmann::json& v) {
    const std::optional<double> d = jsonDouble(v);
    if (d && std::fabs(*d) > static_cast<double>(bound)) {
      // A stream prints a bound of 0.5 as "0.5", where std::to_string would give "0.500000".
      std::ostringstream limit;
      limit << bound;
      ctx.fail("out of bounds: this field's numbers lie within -" + limit.str() + ".." +
               limit.str() + ", got " + jsonExcerpt(in));
    }
  };
  if (!in.is_array()) return check(in);
  for (const auto& a : in) {
    if (!a.is_array()) {
      check(a);
      continue;
    }
    for (const auto& b : a) {
      if (!b.is_array()) check(b);
    }
  }
}

GameObject* resolveObjectRef(const std::string& ref, LoadContext& ctx) {
  GameObject* target = ctx.resolve(ref);
  if (!target) ctx.fail("no object '" + ref + "' in this file");
  return target;
}

}  // namespace tw::detail

namespace tw {

void FieldCodec<Color>::load(Color& out, const nlohmann::json& in, LoadContext& ctx) {
  if (in.is_string()) {
    const std::string s = in.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // Channel i starts at character 1 + 2i: in "#ff8000", byte(1) reads "80", which is 128 /
      // 255, about 0.5.
      auto byte = [&](int i) { return std::strtol(s.substr(1 + 2 * i, 2).c_str(), nullptr, 16) / 255.0f; };
      out = {byte(0), byte(1), byte(2), s.size() == 9 ? byte(3) : 1.0f};
      return;
    }
    ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + detail::describeJson(in));
  }
  // Alpha starts at 1, not at out.a, so a three-number list gives an opaque colour. Loading into a
  // copy keeps `out` unchanged if the list is refused.
  float f[4] = {out.r, out.g, out.b, 1.0f};
  detail::loadFloats(f, 3, 4, in, ctx);
  out = {f[0], f[1], f[2], f[3]};
}

void FieldCodec<Ref<GameObject>>::load(Ref<GameObject>& out, const nlohmann::json& in,
                                       LoadContext& ctx) {
  if (!in.is_null() && !in.is_string()) {
    ctx.fail("expected an object path or #id, got " + detail::describeJson(in));
  }
  // Even a null is set in turn with the other fix-ups, so that the last value given wins.
  Ref<GameObject>* slot = &out;
  std::string ref = in.is_null() ? std::string() : in.get<std::string>();
  // The fix-up keeps a pointer to the field, so the field must not move or be freed before it
  // runs. The path is copied, so `in` need not outlive this call.
  ctx.defer([slot, ref](LoadContext& c) {
    *slot = ref.empty() ? nullptr : detail::resolveObjectRef(ref, c);
  });
}

nlohmann::json FieldCodec<Ref<GameObject>>::save(const Ref<GameObject>& v, const SaveContext& ctx) {
  return ctx.reference(v.get());
}

void FieldCodec<Template>::load(Template& out, const nlohmann::json& in, LoadContext& ctx) {
  // Cleared first, so null or a failed load leaves no earlier template behind.
  out = Template();
  if (in.is_null()) return;
  if (!in.is_string()) ctx.fail("expected a template name, got " + detail::describeJson(in));
  if (!ctx.assets()) ctx.fail("templates need an asset folder");
  try {
    out = ctx.assets()->loadTemplate(in.get<std::string>());
  } catch (const SceneLoadError& e) {
    ctx.fail(std::string("template '") + in.get<std::string>() + "' cannot be used: " + e.what());
  }
}

nlohmann::json FieldCodec<Template>::save(const Template& v, const SaveContext&) {
  // An empty template is saved as null, which load() reads back as empty.
  if (!v) return nullptr;
  return v.name();
}

}  // namespace tw
