// The registry of component types: names, fields and named operations, known at run time.
//
// Each component type registers once, in its .cpp file:
//
//   TW_COMPONENT(Victim)
//       .field("timeToDie", &Victim::timeToDie)
//       .message("Rescued", &Victim::Rescued)
//       .message("Damage", &Victim::Damage);
//
// Fields are what scene files set and what the state dump shows. Operations (no argument, or one
// int, float, string or bool) are what SendMessage, Invoke and button bindings call by name.
// A type inherits the fields and operations of its registered base: Behaviour or Component by
// default, another game type with `.base<Other>()`.
//
// Registration happens in static initialisers; lookups may happen at any time after main()
// starts. Not thread-safe.
#pragma once

#include "platform/scene/field_codec.h"
#include "platform/scene/message_arg.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace tw {

class Component;
class Behaviour;
class Transform;

template <typename T>
class TypeBuilder;
template <typename T>
TypeBuilder<T> registerComponent(const char* name);

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
  std::function<nlohmann::json(const Component&, const SaveContext&)> save;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const MessageArg&)> call;  // argument already converted
};

// Which per-frame callbacks a type overrides; the engine calls only those.
enum CallbackBits : std::uint32_t {
  kHasUpdate = 1u << 0,
  kHasFixedUpdate = 1u << 1,
  kHasLateUpdate = 1u << 2,
};

class TypeInfo {
 public:
  TypeInfo(std::string name, std::type_index cppType) : name_(std::move(name)), cppType_(cppType) {}

  const std::string& name() const { return name_; }
  std::type_index cppType() const { return cppType_; }
  const TypeInfo* base() const;
  bool isA(const TypeInfo& other) const;
  bool isTransform() const { return transform_; }
  std::uint32_t callbacks() const { return callbacks_; }

  // A new component of this type, not yet attached; nullptr for abstract types.
  std::unique_ptr<Component> create() const;
  bool creatable() const { return static_cast<bool>(factory_); }

  // Own and inherited, base fields first.
  std::vector<const FieldInfo*> allFields() const;
  const FieldInfo* findField(std::string_view name) const;
  // Own first, then the base's: a derived type may redefine an operation.
  const OperationInfo* findOperation(std::string_view name) const;
  const std::vector<OperationInfo>& ownOperations() const { return operations_; }

 private:
  template <typename T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  template <typename T>
  friend TypeBuilder<T> registerComponent(const char* name);

  std::string name_;
  std::type_index cppType_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::function<const TypeInfo*()> base_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
  std::uint32_t callbacks_ = 0;
  bool transform_ = false;
};

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index type) const;
  std::vector<const TypeInfo*> all() const;  // in name order

  // Adds a type; a second registration of the same name is a programming error and aborts
  // with a message (two types would answer to one name in scene files).
  TypeInfo& add(std::string name, std::type_index type);
  // For a type that was never registered: a name and its per-frame callbacks, nothing else.
  TypeInfo& addBare(std::string name, std::type_index type, std::uint32_t callbacks);

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::unique_ptr<TypeInfo>, Hash, std::equal_to<>> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
};

namespace detail {

template <typename A>
struct ArgOf;
template <>
struct ArgOf<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const MessageArg& a) { return std::get<int>(a); }
};
template <>
struct ArgOf<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const MessageArg& a) { return std::get<float>(a); }
};
template <>
struct ArgOf<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const MessageArg& a) { return std::get<bool>(a); }
};
template <>
struct ArgOf<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static const std::string& get(const MessageArg& a) { return std::get<std::string>(a); }
};

template <typename T>
std::uint32_t callbackBitsOf();

const TypeInfo* componentTypeInfo();
const TypeInfo* behaviourTypeInfo();

}  // namespace detail

// Converts `arg` for an operation taking `kind`. Int widens to float; an operation without a
// parameter accepts (and ignores) any argument. Returns false when the argument does not fit.
bool convertArg(const MessageArg& arg, ArgKind kind, MessageArg& out);

// Calls the operation `name` of `c` with `arg`. Returns false (and logs why) when the type has
// no such operation or the argument does not fit it.
bool callOperation(Component& c, std::string_view name, const MessageArg& arg = {});

template <typename T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(&info) {}

  // A data member; the scene sets it, the dump shows it.
  template <typename V>
  TypeBuilder& field(const char* name, V T::*member) {
    info_->fields_.push_back(FieldInfo{
        name,
        [member](Component& c, const nlohmann::json& j, LoadContext& ctx) {
          FieldCodec<V>::load(static_cast<T&>(c).*member, j, ctx);
        },
        [member](const Component& c, const SaveContext& ctx) {
          return FieldCodec<V>::save(static_cast<const T&>(c).*member, ctx);
        }});
    return *this;
  }

  // A value the component keeps elsewhere than in a member of its own, under a name made at run
  // time: `access` returns the value's storage, called with `T&` to set it and `const T&` to
  // show it (a generic lambda does both). For a family of fields that differ by a number
  // ("lock1".."lock36") kept in a table:
  //   for (int n : levels) b.fieldAt<Ref<GameObject>>("lock" + std::to_string(n),
  //                                                    [n](auto& c) -> auto& { return c.locks.at(n); });
  // The storage must stay where it is for the component's life (a node-based map filled in
  // the constructor does): a reference resolves into it after the whole scene is read.
  template <typename V, typename Access>
  TypeBuilder& fieldAt(std::string name, Access access) {
    info_->fields_.push_back(FieldInfo{
        std::move(name),
        [access](Component& c, const nlohmann::json& j, LoadContext& ctx) {
          FieldCodec<V>::load(access(static_cast<T&>(c)), j, ctx);
        },
        [access](const Component& c, const SaveContext& ctx) {
          return FieldCodec<V>::save(access(static_cast<const T&>(c)), ctx);
        }});
    return *this;
  }

  // A value behind a getter and a setter (for members that must react when set).
  template <typename V, typename G, typename S>
  TypeBuilder& property(const char* name, G getter, S setter) {
    info_->fields_.push_back(FieldInfo{
        name,
        [getter, setter](Component& c, const nlohmann::json& j, LoadContext& ctx) {
          T& self = static_cast<T&>(c);
          // The value lives on the heap: a codec may finish it later, once references resolve,
          // and the setter then runs after those fix-ups.
          auto v = std::make_shared<V>((self.*getter)());
          std::size_t before = ctx.deferredCount();
          FieldCodec<V>::load(*v, j, ctx);
          if (ctx.deferredCount() == before) {
            (self.*setter)(*v);
          } else {
            T* target = &self;
            ctx.defer([target, setter, v](LoadContext&) { (target->*setter)(*v); });
          }
        },
        [getter](const Component& c, const SaveContext& ctx) {
          return FieldCodec<V>::save((static_cast<const T&>(c).*getter)(), ctx);
        }});
    return *this;
  }

  // The numbers of the field added last (a number, or lists of numbers) lie within ±bound: a
  // scene file that gives more is refused before the value is set.
  TypeBuilder& within(float bound) {
    FieldInfo& f = info_->fields_.back();
    f.load = [bound, load = std::move(f.load)](Component& c, const nlohmann::json& j,
                                               LoadContext& ctx) {
      detail::checkWithin(j, bound, ctx);
      load(c, j, ctx);
    };
    return *this;
  }

  // A named operation with no parameter or one int/float/bool/string parameter. The result of
  // the function, if any, is ignored.
  template <typename R>
  TypeBuilder& message(const char* name, R (T::*fn)()) {
    info_->operations_.push_back(
        OperationInfo{name, ArgKind::None, [fn](Component& c, const MessageArg&) {
                        (static_cast<T&>(c).*fn)();
                      }});
    return *this;
  }
  template <typename R, typename A>
  TypeBuilder& message(const char* name, R (T::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    info_->operations_.push_back(OperationInfo{
        name, detail::ArgOf<Arg>::kind, [fn](Component& c, const MessageArg& a) {
          (static_cast<T&>(c).*fn)(detail::ArgOf<Arg>::get(a));
        }});
    return *this;
  }

  // A named operation without a parameter whose name is made at run time: `fn` is called with
  // the component (for a family of operations that differ by a number, "PlayGame2".."PlayGame36",
  // each binding its number).
  template <typename Fn>
  TypeBuilder& messageAt(std::string name, Fn fn) {
    info_->operations_.push_back(
        OperationInfo{std::move(name), ArgKind::None,
                      [fn](Component& c, const MessageArg&) { fn(static_cast<T&>(c)); }});
    return *this;
  }

  // Declares the registered type whose fields and operations this one inherits.
  template <typename B>
  TypeBuilder& base() {
    static_assert(std::is_base_of_v<B, T>);
    info_->base_ = [] { return TypeRegistry::instance().find(std::type_index(typeid(B))); };
    return *this;
  }

  const TypeInfo& info() const { return *info_; }

 private:
  TypeInfo* info_;
};

template <typename T>
TypeBuilder<T> registerComponent(const char* name);

// Registers a component type under its C++ name, or under an explicit name (for names with a
// namespace, such as "GIBBET.GameManager").
#define TW_CONCAT_INNER(a, b) a##b
#define TW_CONCAT(a, b) TW_CONCAT_INNER(a, b)
#define TW_COMPONENT_NAMED(T, NAME)                                                        \
  [[maybe_unused]] static const ::tw::TypeBuilder<T> TW_CONCAT(tw_component_, __LINE__) = \
      ::tw::registerComponent<T>(NAME)
#define TW_COMPONENT(T) TW_COMPONENT_NAMED(T, #T)

}  // namespace tw

#include "platform/scene/component.h"

namespace tw {
template <typename T>
TypeBuilder<T> registerComponent(const char* name) {
  TypeInfo& info = TypeRegistry::instance().add(name, std::type_index(typeid(T)));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.factory_ = [] { return std::unique_ptr<Component>(new T()); };
  }
  info.callbacks_ = detail::callbackBitsOf<T>();
  info.transform_ = std::is_base_of_v<Transform, T>;
  if constexpr (std::is_same_v<T, Component>) {
    // the root of every chain
  } else if constexpr (std::is_base_of_v<Behaviour, T> && !std::is_same_v<T, Behaviour>) {
    info.base_ = [] { return detail::behaviourTypeInfo(); };
  } else {
    info.base_ = [] { return detail::componentTypeInfo(); };
  }
  return TypeBuilder<T>(info);
}
}  // namespace tw
