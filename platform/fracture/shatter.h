// Cutting an outline into convex pieces. Private to platform/fracture.
#pragma once

#include "platform/physics/polygon_2d.h"

#include <cstdint>
#include <vector>

namespace tw::detail {

// Convex pieces that together cover the simple polygon `outline`: the cells around `count`
// points drawn inside it from `seed` (each point of the outline goes to the piece of the nearest
// drawn point), cut along the outline's convex parts. A concave outline may give a few more
// pieces than `count`. Slivers below a ten-thousandth of the area are left out. The same outline
// and seed give the same pieces.
std::vector<polygon2d::Polygon> shatter(const polygon2d::Polygon& outline, int count,
                                        std::uint32_t seed);

}  // namespace tw::detail
