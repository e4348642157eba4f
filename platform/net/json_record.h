// JSON records: plain structs filled from JSON text by field name.
//
// A record names its fields once, in a static member `describe`:
//
//   struct GameConfig {
//     int adGap1 = 0;
//     float const1 = 0.0f;
//     bool useAnalytics = false;
//     static void describe(JsonFields<GameConfig>& f) {
//       f.field("adGap1", &GameConfig::adGap1)
//           .field("const1", &GameConfig::const1)
//           .field("useAnalytics", &GameConfig::useAnalytics);
//     }
//   };
//   GameConfig config = JsonRecords::fromJson<GameConfig>(reply.text(), "tmrConfig.json");
//
// Values are read by the scene files' field codecs (platform/scene/field_codec.h), so a record
// field accepts exactly what a component field of the same type accepts: an int takes an integer
// (or a float with no fraction), a float any number, a bool only true/false, a string only a
// string, plus lists, vectors, colours and every other codec type. A field whose type is itself a
// record reads a nested JSON object the same way.
//
// Promises:
// - A key the JSON does not have leaves its field as it was: `fromJson` starts from a
//   value-initialised record, so a missing key reads as the field's declared default.
// - Text that is not JSON, a top level (or nested record) that is not an object, and a value of
//   the wrong type throw JsonRecordError naming the source, the field path and what was found
//   ("tmrConfig.json: field 'adGap1': expected an integer, got string \"x\"").
// - `fill` changes the record only when the whole text reads without an error.
// - Keys the record does not name are ignored, unless the options refuse them (settings files
//   refuse them so that a misspelt key is not silently dropped).
#pragma once

#include "platform/scene/field_codec.h"
#include "platform/scene/serialization_context.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tw {

// A JSON text that does not fit its record. The message names the source and the field.
class JsonRecordError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class UnknownKeys {
  Ignore,  // a key the record does not name is skipped (replies from a server)
  Refuse,  // it is an error (files people write by hand)
};

struct JsonReadOptions {
  UnknownKeys unknownKeys = UnknownKeys::Ignore;
};

template <typename T>
class JsonFields;

// A struct that names its fields for JSON.
template <typename T>
concept JsonRecord = requires(JsonFields<T>& fields) {
  T::describe(fields);
};

template <typename T>
class JsonFields {
 public:
  // One field under its JSON key. Declare them in the order a written file should list them.
  template <typename V>
  JsonFields& field(const char* key, V T::*member) {
    Entry e;
    e.key = key;
    if constexpr (JsonRecord<V>) {
      e.load = [member](T& r, const nlohmann::json& j, const std::string& path, LoadContext& ctx,
                        const JsonReadOptions& o) {
        JsonFields<V>::of().loadObject(r.*member, j, path, ctx, o);
      };
      e.save = [member](const T& r) { return JsonFields<V>::of().save(r.*member); };
    } else {
      e.load = [member](T& r, const nlohmann::json& j, const std::string&, LoadContext& ctx,
                        const JsonReadOptions&) { FieldCodec<V>::load(r.*member, j, ctx); };
      e.save = [member](const T& r) {
        return FieldCodec<V>::save(r.*member, SaveContext(SaveContext::Mode::Dump));
      };
    }
    entries_.push_back(std::move(e));
    return *this;
  }

  // The fields of T, described once.
  static const JsonFields& of() {
    static const JsonFields fields = [] {
      JsonFields f;
      T::describe(f);
      return f;
    }();
    return fields;
  }

  // Reads `in` (a JSON object) into `record`; `path` is the key path of `in` ("" at the top).
  void loadObject(T& record, const nlohmann::json& in, const std::string& path, LoadContext& ctx,
                  const JsonReadOptions& options) const {
    if (!in.is_object()) {
      ctx.setField(path);
      ctx.fail("expected a JSON object, got " + detail::describeJson(in));
    }
    for (const auto& [key, value] : in.items()) {
      const Entry* entry = find(key);
      const std::string at = path.empty() ? key : path + "." + key;
      if (!entry) {
        if (options.unknownKeys == UnknownKeys::Refuse) {
          ctx.setField(at);
          ctx.fail("unknown key; the keys here are " + knownKeys());
        }
        continue;
      }
      ctx.setField(at);
      entry->load(record, value, at, ctx, options);
    }
  }

  nlohmann::json save(const T& record) const {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& e : entries_) out[e.key] = e.save(record);
    return out;
  }

  std::vector<std::string> keys() const {
    std::vector<std::string> k;
    for (const auto& e : entries_) k.push_back(e.key);
    return k;
  }

 private:
  struct Entry {
    std::string key;
    std::function<void(T&, const nlohmann::json&, const std::string&, LoadContext&,
                       const JsonReadOptions&)>
        load;
    std::function<nlohmann::json(const T&)> save;
  };

  const Entry* find(std::string_view key) const {
    for (const auto& e : entries_) {
      if (e.key == key) return &e;
    }
    return nullptr;
  }
  std::string knownKeys() const {
    std::string s;
    for (const auto& e : entries_) s += (s.empty() ? "" : ", ") + e.key;
    return s;
  }
  std::vector<Entry> entries_;
};

namespace detail {
// Parses `text`; throws JsonRecordError "source: not valid JSON: ..." when it is not JSON.
nlohmann::json parseJsonText(std::string_view text, std::string_view source);
}  // namespace detail

namespace JsonRecords {

// Reads `in` into `record`: keys present replace their fields, keys missing leave them. Throws
// JsonRecordError (the record is then unchanged).
template <JsonRecord T>
void fillValue(T& record, const nlohmann::json& in, std::string_view source,
               const JsonReadOptions& options = {}) {
  T copy = record;
  LoadContext ctx{std::string(source), nullptr};
  try {
    JsonFields<T>::of().loadObject(copy, in, "", ctx, options);
    ctx.runDeferred();
  } catch (const SceneLoadError& e) {
    throw JsonRecordError(e.what());
  }
  record = std::move(copy);
}

// The same for a JSON text, which must parse as JSON first.
template <JsonRecord T>
void fill(T& record, std::string_view text, std::string_view source,
          const JsonReadOptions& options = {}) {
  fillValue(record, detail::parseJsonText(text, source), source, options);
}

// A new record from `text`; fields whose keys are missing keep their declared defaults.
template <JsonRecord T>
T fromJson(std::string_view text, std::string_view source = "JSON text",
           const JsonReadOptions& options = {}) {
  T record{};
  fill(record, text, source, options);
  return record;
}

// Every field under its key, nested records as objects.
template <JsonRecord T>
nlohmann::json toJson(const T& record) {
  return JsonFields<T>::of().save(record);
}

}  // namespace JsonRecords

}  // namespace tw
