// The world as a hexagonal TMX map with a generated tileset.
#pragma once

#include <string>
#include <vector>

#include "world.h"

namespace worldexport {

// Writes OUT.tmx and its tileset OUT.tiles.png beside it (each through a
// temporary file). Positions whose files could not be taken go to damaged.
bool writeTmx(const World& w, const std::string& out, std::vector<GFPos>& damaged,
              const volatile int& stop);

// The tileset's file name for a map's.
std::string tilesetName(const std::string& out);

}  // namespace worldexport
