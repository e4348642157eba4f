/*
 * Registers FragmentPiece and its fields by name in the type registry.
 */
#include "platform/fracture/fragment_piece.h"

#include "platform/scene/type_registry.h"

namespace tw {

TW_COMPONENT(FragmentPiece)
    .field("points", &FragmentPiece::points)
    .field("color", &FragmentPiece::color);

}  // namespace tw
