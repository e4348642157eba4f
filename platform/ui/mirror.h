// Mirroring a user interface left to right, for languages read from right to left.
//
// `mirrorHorizontally(root)` turns the layout of `root` and every element below it over the
// vertical axis of each element's parent: anchors and pivots x -> 1 - x (anchorMin and anchorMax
// trade places), the anchored position's x -> -x, so an element at the left edge of its parent
// sits at the right edge, a row of buttons runs the other way, and an element centred on its
// anchors stays where it is. What reads along the row turns with it: a Text's alignment
// left <-> right, a horizontally filled Image's fill origin, a Slider's direction. Sizes,
// vertical layout, sprites and the letters of texts are untouched (the text service shapes and
// orders right-to-left scripts itself). Mirroring twice gives the layout back.
#pragma once

namespace tw {
class RectTransform;

void mirrorHorizontally(RectTransform& root);

}  // namespace tw
