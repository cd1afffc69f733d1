// One rectangle of the world picture.
#include "band.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "GFeld.h"
#include "GFeldlst.h"
#include "graph.h"

namespace worldexport {

namespace {

// C++ division rounds towards zero, so negative values take a branch of their own to round down:
// 13 gives 8, -3 gives -(10 / 8) * 8 = -8, and -8 stays -8.
int64_t floorTo8(int64_t v) { return v >= 0 ? v / 8 * 8 : -((-v + 7) / 8) * 8; }

// The field's extent includes its last pixel, while x1 and y1 of the rectangle are exclusive,
// hence >= on one side and < on the other.
bool overlaps(const Geometry& g, const Point& c, const Rect& r) {
    return c.x + g.right >= r.x0 && c.x - g.left < r.x1 && c.y + g.down >= r.y0 &&
           c.y - g.up < r.y1;
}

}  // namespace

int marginOf(const Geometry& g) { return static_cast<int>(floorTo8(4 * g.radius + 15)); }

// False means that a field lay too far out for 16-bit coordinates or that the surface could not be
// sized; packed is untouched then. A damaged file only leaves its field out.
bool drawRect(const World& w, const DrawOptions& o, const Rect& r, std::vector<uint8_t>& packed,
              std::vector<GFPos>& damaged) {
    const Geometry& g = w.g;
    const int m = marginOf(g);
    const Rect wide{r.x0 - m, r.y0 - m, r.x1 + m, r.y1 + m};
    // The surface starts on the 8 x 8 grid of the screen, so that fill masks fall alike.
    const int64_t sx = floorTo8(wide.x0), sy = floorTo8(wide.y0);
    const int64_t width = std::max<int64_t>(gfx::kWidth, wide.x1 - sx);
    const int64_t height = std::max<int64_t>(gfx::kHeight, wide.y1 - sy);

    std::unordered_map<int64_t, size_t> rank;
    for (size_t i = 0; i < w.order.size(); ++i) rank[key(w.order[i])] = i;
    std::vector<size_t> drawn;
    // Neighbours of a drawn field are loaded for look-ups but stay undrawn unless they reach into
    // the wide rectangle themselves.
    std::unordered_set<size_t> needed;
    for (size_t i = 0; i < w.order.size(); ++i) {
        if (!overlaps(g, centreOf(w, w.order[i]), wide)) continue;
        drawn.push_back(i);
        needed.insert(i);
        for (const GFPos& n : kNeighbours) {
            auto it = rank.find(key({static_cast<int16_t>(w.order[i].X + n.X),
                                     static_cast<int16_t>(w.order[i].Y + n.Y)}));
            if (it != rank.end()) needed.insert(it->second);
        }
    }
    std::vector<size_t> loaded(needed.begin(), needed.end());
    // The set has no order of its own; sorted indices bring back the map's order.
    std::sort(loaded.begin(), loaded.end());

    // The map is asked for neighbours in its own order, as on the screen.
    std::unordered_map<size_t, GrossFeld*> fields;
    for (size_t i : loaded) {
        const Point c = centreOf(w, w.order[i]);
        const int64_t x = c.x - sx, y = c.y - sy;
        // Positions are narrowed to short below; the limit leaves 767 pixels up to 32767 for what
        // lies around the centre.
        if (x < -32000 || x > 32000 || y < -32000 || y > 32000) return false;
        bool bad = false;
        GrossFeld* f =
            readBigField(g, w.order[i], static_cast<short>(x), static_cast<short>(y), bad);
        if (bad) {
            damaged.push_back(w.order[i]);
            continue;
        }
        dieListe.Eintragen(f);
        fields[i] = f;
    }

    // Reading may have written messages onto the surface; the new size clears it.
    if (!gfx::setSurfaceSize(static_cast<int>(width), static_cast<int>(height))) return false;
    KleinfeldMode = o.mode;
    const short Dicke = 1;
    std::vector<GrossFeld*> toDraw;
    // A damaged field has no entry in fields and drops out here.
    for (size_t i : drawn)
        if (auto it = fields.find(i); it != fields.end()) toDraw.push_back(it->second);
    for (GrossFeld* f : toDraw) f->draw(kEverywhere, Dicke);
    for (GrossFeld* f : toDraw) f->drawGrossFeldRand(kEverywhere, Dicke);
    if (o.borders)
        for (GrossFeld* f : toDraw)
            for (short k = 0; k < GrossFeld::kAnzahlKleinfelder; ++k)
                f->GibKleinfeld(k)->DrawBorder();

    const int64_t rowBytes = packedBytes(r.x1 - r.x0);
    // The zeros matter, since the loop below only ORs half bytes in. Colours 5 and 9 side by side
    // become 0x59; an odd width leaves the last low half 0.
    packed.assign(static_cast<size_t>(rowBytes * (r.y1 - r.y0)), 0);
    const uint8_t* fb = gfx::framebuffer();
    const int stride = gfx::surfaceWidth();
    uint8_t* out = packed.data();
    for (int64_t y = r.y0; y < r.y1; ++y, out += rowBytes) {
        const uint8_t* row = fb + (y - sy) * stride + (r.x0 - sx);
        for (int64_t x = 0; x < r.x1 - r.x0; ++x)
            out[x / 2] |= static_cast<uint8_t>((row[x] & 15) << ((x & 1) ? 0 : 4));
    }
    return true;
}

}  // namespace worldexport
