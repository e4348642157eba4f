/*
 * Turns Slingshot level numbers into scene names and gives their play order.
 */
#include "navigation/scene_catalogue.h"

namespace Scenes {

std::string slingshotLevel(int n) {
  return "LEVEL" + std::to_string(n);
}

bool isSlingshotLevel(int n) {
  return (n >= 1 && n <= 36) || (n >= 113 && n <= 150) || (n >= 213 && n <= 224);
}

std::optional<std::string> slingshotJumpAfter(int n) {
  switch (n) {
    case 12:
      return slingshotLevel(113);
    case 24:
      return slingshotLevel(213);
    case 150:
      return slingshotLevel(13);
    case 224:
      return slingshotLevel(25);
    default:
      return std::nullopt;
  }
}

std::string slingshotNextLevel(int n) {
  // Jumps take precedence: 12 gives "LEVEL113", 13 gives "LEVEL14". No upper limit applies, so 36
  // gives "LEVEL37", a number isSlingshotLevel rejects.
  if (auto jump = slingshotJumpAfter(n)) return *jump;
  return slingshotLevel(n + 1);
}

}  // namespace Scenes
