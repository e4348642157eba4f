/*
 * Keeps one process-wide table of component types and answers questions about them by name, by C++
 * type and along the chain of bases. Registration goes through add(), which fills two maps:
 * byName_ owns each TypeInfo and byType_ points at the same object. callOperation finds an
 * operation along the chain, converts the argument and runs it. typeFor registers an unknown type
 * on the spot, so asking it about a type can change the registry.
 */
#include "platform/scene/type_registry.h"

#include "platform/scene/component.h"
#include "platform/system/log.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>

namespace tw {

const char* argKindName(ArgKind k) {
  switch (k) {
    case ArgKind::None: return "no argument";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Bool: return "bool";
  }
  return "?";
}

// The base is looked up at each call rather than stored as a pointer, so a type may register
// before its base does.
const TypeInfo* TypeInfo::base() const { return base_ ? base_() : nullptr; }

// Comparing addresses is enough because add() admits one TypeInfo per C++ type. A type counts as
// being itself.
bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    if (t == &other) return true;
  }
  return false;
}

std::unique_ptr<Component> TypeInfo::create() const {
  if (!factory_) return nullptr;
  std::unique_ptr<Component> c = factory_();
  return c;
}

// The chain is gathered from derived to base, then walked backwards. A field name redefined by a
// derived type appears twice here, while findField returns the derived one. The pointers lead into
// the fields_ vectors, so adding a field later may invalidate them.
std::vector<const FieldInfo*> TypeInfo::allFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base()) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    for (const FieldInfo& f : (*it)->fields_) out.push_back(&f);
  }
  return out;
}

const FieldInfo* TypeInfo::findField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const FieldInfo& f : t->fields_) {
      if (f.name == name) return &f;
    }
  }
  return nullptr;
}

const OperationInfo* TypeInfo::findOperation(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base()) {
    for (const OperationInfo& op : t->operations_) {
      if (op.name == name) return &op;
    }
  }
  return nullptr;
}

// Built on first use, so static initialisers in any file can register whatever order they run in.
TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
  std::vector<const TypeInfo*> out;
  for (const auto& [name, info] : byName_) out.push_back(info.get());
  std::sort(out.begin(), out.end(),
            [](const TypeInfo* a, const TypeInfo* b) { return a->name() < b->name(); });
  return out;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
  // The type is checked too: one C++ type under two names is also refused.
  if (byName_.count(name) || byType_.count(type)) {
    // Runs from static initialisers, before any logger set-up can be relied on.
    std::fprintf(stderr, "component type '%s' registered twice\n", name.c_str());
    std::abort();
  }
  auto info = std::make_unique<TypeInfo>(name, type);
  TypeInfo& ref = *info;
  // Must come before the next line, which moves `info` into its owning map. The TypeInfo itself
  // stays put, so `ref` remains valid.
  byType_[type] = info.get();
  byName_.emplace(std::move(name), std::move(info));
  return ref;
}

// With no factory and no base set, create() returns nullptr and isA() holds only for the type
// itself.
TypeInfo& TypeRegistry::addBare(std::string name, std::type_index type, std::uint32_t callbacks) {
  TypeInfo& info = add(std::move(name), type);
  info.callbacks_ = callbacks;
  return info;
}

bool convertArg(const MessageArg& arg, ArgKind kind, MessageArg& out) {
  ArgKind given = argKindOf(arg);
  if (kind == ArgKind::None) {
    out = std::monostate{};
    return true;
  }
  if (given == kind) {
    out = arg;
    return true;
  }
  // The one conversion made: int 3 becomes 3.0f, but 3.0f for an int, or a bool for an int, is
  // refused and `out` is left untouched.
  if (kind == ArgKind::Float && given == ArgKind::Int) {
    out = static_cast<float>(std::get<int>(arg));
    return true;
  }
  return false;
}

bool callOperation(Component& c, std::string_view name, const MessageArg& arg) {
  const OperationInfo* op = c.type().findOperation(name);
  if (!op) {
    log::error("'{}' on '{}' has no operation '{}'", c.type().name(), c.name(), name);
    return false;
  }
  MessageArg converted;
  if (!convertArg(arg, op->arg, converted)) {
    log::error("operation '{}' of '{}' on '{}' takes {}, was given {}", name, c.type().name(),
               c.name(), argKindName(op->arg), argKindName(argKindOf(arg)));
    return false;
  }
  // The stored callable reads the argument with std::get, which throws on another kind, hence the
  // conversion first.
  op->call(c, converted);
  return true;
}

namespace detail {

std::uint32_t callbacksFromOverrides(bool update, bool fixedUpdate, bool lateUpdate) {
  // Overriding update and lateUpdate gives 1 | 4 = 5.
  return (update ? kHasUpdate : 0u) | (fixedUpdate ? kHasFixedUpdate : 0u) |
         (lateUpdate ? kHasLateUpdate : 0u);
}

const TypeInfo& typeFor(std::type_index type, const char* cppName, std::uint32_t callbacks) {
  TypeRegistry& r = TypeRegistry::instance();
  if (const TypeInfo* t = r.find(type)) return *t;
  // A type nobody registered (a helper of a test, say): give it a name and the callbacks it
  // overrides, and no fields or operations.
  int status = 0;
  char* demangled = abi::__cxa_demangle(cppName, nullptr, nullptr, &status);
  // Copied before the buffer is freed; if demangling fails, the raw name serves.
  std::string name = status == 0 && demangled ? demangled : cppName;
  std::free(demangled);
  return r.addBare(name, type, callbacks);
}

std::unique_ptr<Component> createFor(const TypeInfo& type) { return type.create(); }

}  // namespace detail
}  // namespace tw
