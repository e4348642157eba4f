// KeyCode: the keys the game and the engine name, with the familiar names.
//
// Escape is also the device back key: the SDL backend reports Android's back button as Escape,
// so "the back key" and GetKeyDown(KeyCode::Escape) are the same thing everywhere.
// Keys that have no code here still count for Input::anyKey() and anyKeyDown().
#pragma once

#include <optional>
#include <string_view>

namespace tw {

enum class KeyCode {
  None = 0,
  Escape,
  Space,
  Return,
  Backspace,
  Tab,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftShift,
  RightShift,
  LeftControl,
  RightControl,
  LeftAlt,
  RightAlt,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
};

// The code's name as written above ("Escape", "UpArrow", "A", "Alpha1", "F11"); "None" for None.
std::string_view keyCodeName(KeyCode code);
// The code with that exact name (case matters); nullopt for "None" and unknown names.
std::optional<KeyCode> keyCodeFromName(std::string_view name);

}  // namespace tw
