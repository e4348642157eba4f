// Developer log of the engine and the game.
//
// Free text for developers, never shown to players. Everything goes through spdlog's default
// logger so that a program (or a test) can add its own sinks in one place.
#pragma once

#include <spdlog/spdlog.h>

#include <string_view>

namespace tw::log {

template <typename... Args>
void debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::debug(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::info(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::warn(fmt, std::forward<Args>(args)...);
}
template <typename... Args>
void error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
  spdlog::error(fmt, std::forward<Args>(args)...);
}

// The game's own log lines ("Debug.Log" texts) are written verbatim through these.
inline void line(std::string_view text) { spdlog::info("{}", text); }
inline void warningLine(std::string_view text) { spdlog::warn("{}", text); }
inline void errorLine(std::string_view text) { spdlog::error("{}", text); }

}  // namespace tw::log
