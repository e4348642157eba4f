// Field codecs: how a field of each C++ type is read from a scene file and written to JSON.
//
// A codec is a specialisation of FieldCodec<V> with
//   static void load(V& out, const nlohmann::json& in, LoadContext& ctx);   // ctx.fail() on error
//   static nlohmann::json save(const V& value, const SaveContext& ctx);
// Provided: bool, int, float, double, std::string, enums (as their integer), Vec2, Vec3 and
// Color (arrays of 2..4 numbers), std::vector of any codec type, Ref<GameObject>, Ref<T> of any
// component type (the first component of type T on the named object) and Template (by name).
// Other modules add codecs for their own value types the same way.
#pragma once

#include "platform/scene/math.h"
#include "platform/scene/ref.h"
#include "platform/scene/serialization_context.h"
#include "platform/scene/template.h"
#include "platform/system/json_text.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tw {

class GameObject;
class Component;

namespace detail {
std::string describeJson(const nlohmann::json& j);
GameObject* resolveObjectRef(const std::string& ref, LoadContext& ctx);
}  // namespace detail

template <typename V, typename Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static void load(bool& out, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_boolean()) ctx.fail("expected true or false, got " + detail::describeJson(in));
    out = in.get<bool>();
  }
  static nlohmann::json save(bool v, const SaveContext&) { return v; }
};

// Numbers must fit the field: an integer within the range of int (2^63 and above are out of
// range, never a wrapped negative), a float or a double finite and within the type's range.
template <>
struct FieldCodec<int> {
  static void load(int& out, const nlohmann::json& in, LoadContext& ctx) {
    if (auto v = jsonInteger(in, INT32_MIN, INT32_MAX)) {
      out = static_cast<int>(*v);
      return;
    }
    if (in.is_number_integer()) ctx.fail("integer out of range: " + jsonExcerpt(in));
    ctx.fail("expected an integer, got " + detail::describeJson(in));
  }
  static nlohmann::json save(int v, const SaveContext&) { return v; }
};

namespace detail {
// "expected a number" or "number out of range" for a value that jsonFloat/jsonDouble refused.
[[noreturn]] void failNumber(const nlohmann::json& in, LoadContext& ctx, const char* type);
}  // namespace detail

template <>
struct FieldCodec<float> {
  static void load(float& out, const nlohmann::json& in, LoadContext& ctx) {
    auto v = jsonFloat(in);
    if (!v) detail::failNumber(in, ctx, "float");
    out = *v;
  }
  static nlohmann::json save(float v, const SaveContext&) { return v; }
};

template <>
struct FieldCodec<double> {
  static void load(double& out, const nlohmann::json& in, LoadContext& ctx) {
    auto v = jsonDouble(in);
    if (!v) detail::failNumber(in, ctx, "double");
    out = *v;
  }
  static nlohmann::json save(double v, const SaveContext&) { return v; }
};

template <>
struct FieldCodec<std::string> {
  static void load(std::string& out, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_string()) ctx.fail("expected a string, got " + detail::describeJson(in));
    out = in.get<std::string>();
  }
  static nlohmann::json save(const std::string& v, const SaveContext&) { return v; }
};

template <typename E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  using U = std::underlying_type_t<E>;
  static void load(E& out, const nlohmann::json& in, LoadContext& ctx) {
    int v = 0;
    FieldCodec<int>::load(v, in, ctx);
    out = static_cast<E>(v);
  }
  static nlohmann::json save(E v, const SaveContext&) { return static_cast<long long>(v); }
};

namespace detail {
// Fails when a number in `in` (a number, or lists of numbers nested at most twice) lies beyond
// ±bound. Values that are not numbers are left for the field's codec to refuse.
void checkWithin(const nlohmann::json& in, float bound, LoadContext& ctx);
// Reads 2..4 numbers; components not given keep their current value.
void loadFloats(float* out, std::size_t min, std::size_t max, const nlohmann::json& in,
                LoadContext& ctx);
}  // namespace detail

template <>
struct FieldCodec<Vec2> {
  static void load(Vec2& out, const nlohmann::json& in, LoadContext& ctx) {
    float f[2] = {out.x, out.y};
    detail::loadFloats(f, 2, 2, in, ctx);
    out = {f[0], f[1]};
  }
  static nlohmann::json save(Vec2 v, const SaveContext&) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static void load(Vec3& out, const nlohmann::json& in, LoadContext& ctx) {
    float f[3] = {out.x, out.y, out.z};
    detail::loadFloats(f, 2, 3, in, ctx);
    out = {f[0], f[1], f[2]};
  }
  static nlohmann::json save(Vec3 v, const SaveContext&) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
  // [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
  static void load(Color& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(Color v, const SaveContext&) { return {v.r, v.g, v.b, v.a}; }
};

// Lists are filled in a copy and assigned as a whole once the file's references are resolved, so
// that element fix-ups never point into storage a second value for the same field replaced.
template <typename V>
struct FieldCodec<std::vector<V>> {
  static void load(std::vector<V>& out, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_array()) ctx.fail("expected a list, got " + detail::describeJson(in));
    auto filled = std::make_shared<std::vector<V>>(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) FieldCodec<V>::load((*filled)[i], in[i], ctx);
    std::vector<V>* slot = &out;
    ctx.defer([slot, filled](LoadContext&) { *slot = std::move(*filled); });
  }
  static nlohmann::json save(const std::vector<V>& v, const SaveContext& ctx) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v) a.push_back(FieldCodec<V>::save(e, ctx));
    return a;
  }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static void load(Ref<GameObject>& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const Ref<GameObject>& v, const SaveContext& ctx);
};

// A reference to a component: the scene names the object; the field takes its first component
// of the field's type.
template <typename T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void load(Ref<T>& out, const nlohmann::json& in, LoadContext& ctx) {
    if (!in.is_null() && !in.is_string()) {
      ctx.fail("expected an object path or #id, got " + detail::describeJson(in));
    }
    // Even a null is set in turn with the other fix-ups, so that the last value given wins.
    Ref<T>* slot = &out;
    std::string ref = in.is_null() ? std::string() : in.get<std::string>();
    ctx.defer([slot, ref](LoadContext& c) {
      if (ref.empty()) {
        *slot = nullptr;
        return;
      }
      if (!c.resolve(ref) && ref[0] != '@') c.fail("no object '" + ref + "' in this file");
      Component* comp = c.resolveComponent(
          ref, [](Component* x) { return dynamic_cast<T*>(x) != nullptr; });
      if (!comp) c.fail("object '" + ref + "' has no component of the field's type");
      *slot = Ref<T>(dynamic_cast<T*>(comp));
    });
  }
  static nlohmann::json save(const Ref<T>& v, const SaveContext& ctx) {
    return ctx.componentReference(v.get());
  }
};

template <>
struct FieldCodec<Template> {
  static void load(Template& out, const nlohmann::json& in, LoadContext& ctx);
  static nlohmann::json save(const Template& v, const SaveContext&);
};

}  // namespace tw
