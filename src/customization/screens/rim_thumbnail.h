// A rim's face as a small picture for the rims list, drawn from the rim's design: the lip, the
// spokes (twin where the design splits them, turned by its twist) and the hub, in light metal
// over the dark barrel, lit from the top left. Main thread only.
#pragma once

#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace carshape {
struct RimDesign;
}

namespace RimThumbnail {

// A new readable picture of the rim table's rim of that name, `size` pixels square; null for a
// name the table does not know.
Ptr<Texture2D> Get(std::string_view rimName, int size = 64);

// The pixels of a design, rows from the bottom; transparent outside the rim.
std::vector<Color32> Draw(const carshape::RimDesign& design, int size);

}  // namespace RimThumbnail
