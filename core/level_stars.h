// LevelStars: the stars (0..3) earned in each Gibbet level, kept under "levelStars" as an
// integer array indexed by level number.
//
// Every reader and writer of the Gibbet stars goes through here, so that a stored array shorter
// than a level number (or one that could not be read at all) gives 0 stars instead of a read past
// its end, and so that every store writes back at least kStoredLength elements: an unreadable
// value is replaced by a whole, valid array the next time a level is won.
#pragma once

#include <vector>

class LevelStars {
 public:
  LevelStars() = delete;

  // Stars for clearing a level with `arrowsLeft` arrows still in the quiver: one for the clear
  // and one for each arrow left, at most three (a clear with none left earns one).
  static constexpr int earned(int arrowsLeft) {
    return arrowsLeft <= 0 ? 1 : (arrowsLeft >= 2 ? 3 : arrowsLeft + 1);
  }

  // Elements read when nothing is stored yet, and the least that is ever stored.
  static constexpr int kStoredLength = 100;
  // The most stars a level can have.
  static constexpr int kMostStars = 3;

  // The stored array with every element brought into 0..kMostStars (a value stored out of that
  // range by something else reads as the nearest bound and is written back so by the next
  // raise): kStoredLength zeros when absent, empty when unreadable.
  static std::vector<int> readAll();

  // Stars of `level`; 0 when the stored array has no such element.
  static int starsOf(int level);

  // Makes the stars of `level` the higher of the stored and `stars` (brought into
  // 0..kMostStars), then stores the array back,
  // padded with zeros to at least kStoredLength elements (and to `level` + 1). `stars` of
  // kMostStars or more also stores "perfectLevel<level>" = 1, which nothing clears. True when the
  // array store committed it; false for a negative level, which stores nothing.
  static bool raise(int level, int stars);
};
