// The state dump: a JSON picture of a running game that tests and tools read from outside.
//
// The scene part (active scene, frame, clock, every object with its registered fields) is built
// by the engine. Other modules add named sections (the stored keys, the game's shared state) by
// registering a provider once; providers must be deterministic: the same game state must give
// the same JSON, byte for byte.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>

namespace tw {

class Engine;

namespace StateDump {

using SectionProvider = std::function<nlohmann::json()>;

// Adds (or replaces) the top-level section `name`. Usually called from a static initialiser.
void addSection(const std::string& name, SectionProvider provider);

// The whole dump of `engine` as JSON, keys in this order: "scene", "frame", "time", "objects",
// then the sections in name order.
nlohmann::ordered_json build(const Engine& engine);

// Writes `build(engine)` to `path`, indented, ending in a newline. Throws std::runtime_error
// naming the path when it cannot be written.
void write(const Engine& engine, const std::string& path);

}  // namespace StateDump
}  // namespace tw
