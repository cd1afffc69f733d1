// The world of a folder: listing, drawing order and geometry.
#include "world.h"

#include <dirent.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "GFeldlst.h"
#include "KFeld.h"

namespace worldexport {

// The order in which listWorld queues neighbours, and so the drawing order. kAlignOrder is the
// same list backwards; its index is also the index into Geometry::aligned and Frame::done.
const GFPos kNeighbours[6] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};
const GFPos kAlignOrder[6] = {{0, -1}, {1, -1}, {1, 0}, {0, 1}, {-1, 1}, {-1, 0}};

double bigSizeFor(double smallSize) { return smallSize * 8.0 * std::sin(BasiswinkelRad); }

std::string fileName(GFPos p) {
    char name[GrossFeld::kDateinameLaenge];
    GrossFeld::BildeDateiname(p, name);
    return name;
}

namespace {

// A big field built from setters alone, in contrast to readBigField, which goes through the
// constructor that takes a position.
GrossFeld* laidOut(double bigSize, GFPos pos, short x, short y) {
    GrossFeld* g = new GrossFeld();
    g->SetGFPos(pos);
    g->SetSize(bigSize);
    g->Verschieben(x, y, 1.0);
    return g;
}

// Where the map puts the neighbour at the offset from the big field at the
// start position: placed (berechnePos), and aligned to it unless `placed`
// is given, which then gets the placement alone.
Point alignedStep(double bigSize, GFPos offset, Point* placed = nullptr) {
    GFeldListe karte;
    GrossFeld* u = laidOut(bigSize, kStartPos, kStartX, kStartY);
    karte.Eintragen(u);
    short x = 0, y = 0;
    karte.berechnePos(u, offset.X, offset.Y, x, y);
    if (placed) {
        *placed = {x - kStartX, y - kStartY};
        return *placed;
    }
    GrossFeld* v = laidOut(bigSize,
                           {static_cast<int16_t>(kStartPos.X + offset.X),
                            static_cast<int16_t>(kStartPos.Y + offset.Y)},
                           x, y);
    karte.Eintragen(v);
    karte.SetAllFlags(0);
    // Only u carries the flag when the alignment starts from it. The result is the difference of
    // the two centres, so it is an offset that holds for any big field of this size.
    u->SetdasFlag(1);
    karte.Ausrichten(u);
    return {v->GibXpos() - u->GibXpos(), v->GibYpos() - u->GibYpos()};
}

}  // namespace

// Measures real laid-out big fields instead of calculating, so that the rounding to pixels is the
// map's own. Each neighbour offset comes from a separate map of just two big fields, free of
// influence from the others.
Geometry measure(double bigSize) {
    Geometry g;
    g.bigSize = bigSize;
    for (int j = 0; j < 6; ++j) g.aligned[j] = alignedStep(bigSize, kAlignOrder[j]);
    // Only the placement is wanted here; the return value is the same point.
    alignedStep(bigSize, {1, 0}, &g.gridX);
    alignedStep(bigSize, {0, 1}, &g.gridY);

    GrossFeld* u = laidOut(bigSize, kStartPos, kStartX, kStartY);
    // The box starts at the centre and grows over all corners of the small fields, so the four
    // extents cannot be negative: a smallest x of 153 gives left = 225 - 153 = 72.
    int minX = kStartX, maxX = kStartX, minY = kStartY, maxY = kStartY;
    for (short i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i) {
        const KleinFeld* k = u->GibKleinfeld(i);
        g.smallCentre[i] = {k->GibXpos() - kStartX, k->GibYpos() - kStartY};
        for (int c = 0; c < 6; ++c) {
            const _xycoord& e = k->GetXYCoord(c);
            minX = std::min<int>(minX, e.xcoord), maxX = std::max<int>(maxX, e.xcoord);
            minY = std::min<int>(minY, e.ycoord), maxY = std::max<int>(maxY, e.ycoord);
        }
    }
    g.left = kStartX - minX, g.right = maxX - kStartX;
    g.up = kStartY - minY, g.down = maxY - kStartY;
    const KleinFeld* k = u->GibKleinfeld(0);
    g.smallSize = k->GibSize();
    g.halfWidth = k->GetXYCoord(1).xcoord - k->GibXpos();
    g.radius = k->GibYpos() - k->GetXYCoord(0).ycoord;
    g.halfSide = k->GibYpos() - k->GetXYCoord(1).ycoord;
    // Relies on small field 4 lying in the row below small field 0. The lattice of the map export
    // divides by this distance.
    g.rowPitch = u->GibKleinfeld(4)->GibYpos() - k->GibYpos();
    delete u;
    return g;
}

namespace {

// Adds in int and refuses what leaves the 16-bit range; a plain cast would turn 32768 into -32768
// and find a big field at the other end of the grid. n is left alone on failure.
bool neighbourOf(GFPos p, GFPos offset, GFPos& n) {
    const int x = p.X + offset.X, y = p.Y + offset.Y;
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) return false;
    n = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    return true;
}

}  // namespace

// A position with an entry in centres is fixed and is never moved again, so the first big field to
// reach a neighbour decides its place. The walk keeps its own stack, because its depth can grow
// with the number of big fields.
std::unordered_map<int64_t, Point> place(const Geometry& g, const std::vector<GFPos>& order) {
    std::unordered_set<int64_t> present;
    for (const GFPos& p : order) present.insert(key(p));
    std::unordered_map<int64_t, Point> centres;

    struct Frame {
        GFPos u;
        bool done[6];
        int next;
    };
    std::vector<Frame> stack;
    // The first half of the map's Ausrichten: every neighbour not yet fixed
    // is aligned to u before the walk goes on from any of them.
    auto enter = [&](GFPos u) {
        // done marks the neighbours that this big field itself has fixed; only from those does the
        // walk go on, which enters each position once.
        Frame f{u, {}, 0};
        const Point c = centres[key(u)];
        for (int j = 0; j < 6; ++j) {
            GFPos v;
            if (!neighbourOf(u, kAlignOrder[j], v) || !present.count(key(v)) ||
                centres.count(key(v)))
                continue;
            centres[key(v)] = {c.x + g.aligned[j].x, c.y + g.aligned[j].y};
            f.done[j] = true;
        }
        stack.push_back(f);
    };
    auto walkFrom = [&](GFPos start, Point centre) {
        centres[key(start)] = centre;
        enter(start);
        while (!stack.empty()) {
            Frame& f = stack.back();
            while (f.next < 6 && !f.done[f.next]) ++f.next;
            if (f.next == 6) {
                stack.pop_back();
                continue;
            }
            // The offset passed neighbourOf when done was set, so the result needs no check. next
            // is advanced and n filled before enter, as its push may move the stack's memory and
            // leave f dangling.
            GFPos n{};
            neighbourOf(f.u, kAlignOrder[f.next++], n);
            enter(n);
        }
    };
    // A part no chain of neighbours connects lies at its grid offset, as the
    // map places such big fields.
    const Point& stepX = g.gridX;
    const Point& stepY = g.gridY;
    if (present.count(key(kStartPos))) walkFrom(kStartPos, {kStartX, kStartY});
    // The first position still without a centre becomes the root of its part; the walk from it
    // then fixes the rest of that part.
    for (const GFPos& p : order) {
        if (centres.count(key(p))) continue;
        const int64_t dx = p.X - kStartPos.X, dy = p.Y - kStartPos.Y;
        walkFrom(p, {kStartX + dx * stepX.x + dy * stepY.x, kStartY + dx * stepX.y + dy * stepY.y});
    }
    return centres;
}

// Throws std::out_of_range for a position that is not in the world.
Point centreOf(const World& w, GFPos p) { return w.centres.at(key(p)); }

// Sorts what the folder holds, then walks it breadth first. readdir promises no order, so without
// the sorting the start of each unconnected part could differ between runs. A folder that cannot
// be opened gives an empty list.
std::vector<GFPos> listWorld() {
    std::vector<GFPos> found;
    if (DIR* dir = opendir(".")) {
        while (const dirent* e = readdir(dir)) {
            int x = 0, y = 0, n = 0;
            // %n is not counted in the result and is set only if ".WDW" matched. For "3_4.txt" n
            // stays 0 and the first character is not the end, so the name is refused;
            // "3_4.WDW.bak" fails as text follows.
            if (std::sscanf(e->d_name, "%d_%d.WDW%n", &x, &y, &n) != 2 || e->d_name[n] != '\0')
                continue;
            if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) continue;
            const GFPos p{static_cast<int16_t>(x), static_cast<int16_t>(y)};
            // Of several spellings such as 3 and 03 only the one fileName gives is taken, so a
            // position cannot occur twice.
            if (fileName(p) == e->d_name) found.push_back(p);
        }
        closedir(dir);
    }
    std::sort(found.begin(), found.end(),
              [](GFPos a, GFPos b) { return a.X != b.X ? a.X < b.X : a.Y < b.Y; });

    std::unordered_map<int64_t, size_t> index;
    for (size_t i = 0; i < found.size(); ++i) index[key(found[i])] = i;
    std::vector<bool> taken(found.size(), false);
    std::vector<GFPos> order;
    order.reserve(found.size());
    auto walkFrom = [&](size_t start) {
        std::deque<size_t> queue{start};
        taken[start] = true;
        while (!queue.empty()) {
            const GFPos p = found[queue.front()];
            queue.pop_front();
            order.push_back(p);
            for (const GFPos& n : kNeighbours) {
                const int x = p.X + n.X, y = p.Y + n.Y;
                if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) continue;
                auto it = index.find(key({static_cast<int16_t>(x), static_cast<int16_t>(y)}));
                if (it != index.end() && !taken[it->second]) {
                    // Marked when queued, not when drawn: otherwise a big field with two
                    // neighbours in the queue would be listed twice.
                    taken[it->second] = true;
                    queue.push_back(it->second);
                }
            }
        }
    };
    auto start = index.find(key(kStartPos));
    if (start != index.end()) walkFrom(start->second);
    for (size_t i = 0; i < found.size(); ++i)
        if (!taken[i]) walkFrom(i);
    return order;
}

}  // namespace worldexport

#include "gftab.h"

namespace worldexport {

// The steps build on each other: place needs the measured offsets and the list. An empty folder
// returns early with a picture of 0 x 0, before the extreme start values below could enter the
// size.
World makeWorld(double bigSize) {
    World w;
    w.g = measure(bigSize);
    w.order = listWorld();
    if (w.order.empty()) return w;
    w.centres = place(w.g, w.order);
    int64_t minX = INT64_MAX, minY = INT64_MAX, maxX = INT64_MIN, maxY = INT64_MIN;
    for (const GFPos& p : w.order) {
        const Point c = centreOf(w, p);
        minX = std::min(minX, c.x - w.g.left), maxX = std::max(maxX, c.x + w.g.right);
        minY = std::min(minY, c.y - w.g.up), maxY = std::max(maxY, c.y + w.g.down);
    }
    w.originX = minX, w.originY = minY;
    // Both edges belong to the picture, hence the 1: x from 100 to 299 makes 200 columns.
    w.width = maxX - minX + 1, w.height = maxY - minY + 1;
    return w;
}

// Points the global table handle at an empty source, so that reads from it meet the end at once. A
// handle opened earlier is closed first, which also allows repeated calls.
void openNoTable() {
    if (GFTabFile != nullptr) std::fclose(GFTabFile);
    GFTabFile = std::fopen("/dev/null", "r");
}

// The caller owns the result and has to delete it. damaged is set in both cases, so it needs no
// value beforehand.
GrossFeld* readBigField(const Geometry& g, GFPos p, short x, short y, bool& damaged) {
    GrossFeld* f = new GrossFeld(g.bigSize, x, y, p);
    damaged = f->GibDateiAbgelehnt();
    if (damaged) {
        delete f;
        return nullptr;
    }
    return f;
}

}  // namespace worldexport
