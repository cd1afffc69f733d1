// One rectangle of the world picture, drawn with the editor's own drawing.
#pragma once

#include <cstdint>
#include <vector>

#include "KFeld.h"
#include "world.h"

namespace worldexport {

struct DrawOptions {
    KleinFeldausgabe mode = normal;
    bool borders = false;
};

// A rectangle of the picture in the screen's coordinates, ends exclusive.
struct Rect {
    int64_t x0, y0, x1, y1;
};

// Every field counts as visible: the surface clips.
inline constexpr Ausschnitt kEverywhere = {{-32767, -32767}, {32767, 32767}};

// Pixels around a rectangle that are drawn too, so that every small field
// reaching into it is drawn whole and after its neighbours as on the screen.
int marginOf(const Geometry& g);

// Draws the rectangle: reads the big fields that reach into it (and their
// neighbours, which the connections and borders look up), places them as
// the map does, draws them in the map's order with the small fields first,
// then the outlines, then (with borders) the realm and province borders.
// Rows go to `packed`, two pixels a byte, the left one in the high half.
// Positions whose files could not be taken go to `damaged`. Uses the
// process-wide map and surface: call it once per process.
bool drawRect(const World& w, const DrawOptions& o, const Rect& r, std::vector<uint8_t>& packed,
              std::vector<GFPos>& damaged);

// Bytes of one packed row of the given width.
inline int64_t packedBytes(int64_t width) { return (width + 1) / 2; }

}  // namespace worldexport
