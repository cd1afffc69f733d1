// TMX: orientation "hexagonal" with the stagger axis y, as our small fields
// stand on a corner and every other row is shifted by half a field. Terrain
// and buildings are CSV tile layers; names, sides and end flags are point
// objects with properties in a hidden object layer "Kleinfelder".
#include "tmx.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "GFeld.h"
#include "KFeld.h"
#include "band.h"
#include "console.h"
#include "graph.h"
#include "sichern.h"

namespace worldexport {

namespace {

int64_t roundDiv(int64_t a, int64_t b) {
    return static_cast<int64_t>(std::llround(static_cast<double>(a) / static_cast<double>(b)));
}

// Makes Latin-1 text fit for a double-quoted XML attribute. Control bytes become '?' first, as XML
// 1.0 forbids most of them. The cast to unsigned char matters there: with a signed char every
// accented letter would be negative and be replaced too. Escaping byte by byte after the
// conversion is sound, because the bytes of a multi-byte UTF-8 character are all 0x80 or above and
// cannot match one of the four cases.
std::string xml(const char* latin1) {
    std::string clean;
    for (const char* c = latin1; *c; ++c) clean += static_cast<unsigned char>(*c) < 0x20 ? '?' : *c;
    std::string out;
    for (char c : platform::latin1ToUtf8(clean)) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Side 6 comes first and side 1 last, with side n taken from bit n - 1; bits above the sixth are
// dropped. A value of 5 has bits 0 and 2 set, so sides 1 and 3, and gives "000101".
std::string sides(unsigned short bits) {
    std::string s;
    for (int side = 6; side >= 1; --side) s += (bits >> (side - 1)) & 1 ? '1' : '0';
    return s;
}

// What one object in the map needs, kept until all big fields are read. The strings are copies,
// since the big field they come from is deleted long before the objects are written. q and r are
// still raw lattice coordinates, as the smallest ones are not known yet; k counts from 1.
struct Extras {
    int64_t q, r;
    GFPos pos;
    int k;
    std::string ort, provinz, reich;
    unsigned short fluss, kanal, wall;
    bool bruecke, strasse, tunnel;
};

// Decides whether a small field gets an object. Terrain and building do not count, as the tile
// layers hold them; one name, side bit or end flag that differs from its initial value is enough.
bool carriesData(const KleinFeld& f) {
    return std::strcmp(f.getFeldname(), InitialString) != 0 ||
           std::strcmp(f.getProvinz(), InitialString) != 0 ||
           std::strcmp(f.getReich(), InitialString) != 0 || f.getFluss() || f.getKanal() ||
           f.getWall() || f.getBruecke() || f.getStrasse() || f.getTunnel();
}

// The tiles in our colours and symbols: a terrain tile is the field as the
// terrain map draws it, a building tile only what its symbol adds.
bool writeTileset(const Geometry& g, const std::string& name, int columns, int tileW, int tileH) {
    // Rounds up, so that a last row that is only partly filled still gets its space: 23 tiles in
    // 10 columns would need (23 + 9) / 10 = 3 rows.
    const int rows = (kTiles + columns - 1) / columns;
    // Starts all zero, that is fully transparent; what put never touches stays see-through.
    std::vector<uint8_t> rgba(static_cast<size_t>(columns * tileW) * rows * tileH * 4, 0);
    // Room for one tile with 8 pixels around it on each side, but never less than the usual
    // screen.
    if (!gfx::setSurfaceSize(std::max(gfx::kWidth, tileW + 16), std::max(gfx::kHeight, tileH + 16)))
        return false;
    // With this centre the tile's top left pixel falls on (8, 8) of the surface.
    const short cx = static_cast<short>(8 + g.halfWidth), cy = static_cast<short>(8 + g.radius);
    // Draws one small field on a cleared surface and copies its tile out as colour numbers, row by
    // row. The background colour has to be set before the clearing, which fills with it.
    auto render = [&](Gelaendeart t, Bauwerksart b, long background, std::vector<uint8_t>& out) {
        gfx::_setbkcolor(background);
        gfx::_clearscreen(gfx::kClearScreen);
        KleinfeldMode = normal;
        KleinFeld f(g.smallSize, cx, cy, b, t, 1);
        f.draw(kEverywhere, 1);
        out.assign(static_cast<size_t>(tileW) * tileH, 0);
        for (int y = 0; y < tileH; ++y)
            for (int x = 0; x < tileW; ++x)
                out[y * tileW + x] = gfx::screenPixel(cx - g.halfWidth + x, cy - g.radius + y);
    };
    // Sets one opaque pixel of a tile in the sheet. Tiles run from left to right, then down: with
    // 10 columns, tile 13 stands in column 3 of row 1.
    auto put = [&](int tile, int x, int y, uint8_t colour) {
        const int px = (tile % columns) * tileW + x, py = (tile / columns) * tileH + y;
        uint8_t* p = &rgba[(static_cast<size_t>(py) * columns * tileW + px) * 4];
        const gfx::Rgb& c = gfx::paletteColour(colour);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
    };
    std::vector<uint8_t> onBlack, onWhite, plain, built;
    // The surface has no transparency, so each terrain is drawn over colour 0 and again over
    // colour 15. A pixel that is the same both times was painted by the field; one that changes is
    // background and stays transparent.
    for (int t = 0; t < kGelaendeAnzahl; ++t) {
        render(static_cast<Gelaendeart>(t), unbebaut, 0, onBlack);
        render(static_cast<Gelaendeart>(t), unbebaut, 15, onWhite);
        for (int i = 0; i < tileW * tileH; ++i)
            if (onBlack[i] == onWhite[i]) put(t, i % tileW, i / tileW, onBlack[i]);
    }
    // Symbols are light red or black; over light blue water all of them show.
    render(Wasser, unbebaut, 0, plain);
    for (int b = 0; b < kBauwerkAnzahl; ++b) {
        render(Wasser, static_cast<Bauwerksart>(b), 0, built);
        for (int i = 0; i < tileW * tileH; ++i)
            if (built[i] != plain[i]) put(kTerrainTiles + b, i % tileW, i / tileW, built[i]);
    }
    gfx::resetSurface();

    // The sheet is encoded in memory and written in one go. Commit is reached only when libpng
    // reports success, and a failure of either ends in safeAbandon.
    SafeWrite file;
    if (safeBegin(file, name.c_str()) != 0) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(columns * tileW);
    image.height = static_cast<png_uint_32>(rows * tileH);
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_stdio(&image, file.file, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    if (!ok || safeCommit(file) != 0) {
        safeAbandon(file);
        return false;
    }
    return true;
}

}  // namespace

// Cuts the last four characters, so the name has to end in an extension of that length:
// "world.tmx" gives "world.tiles.png".
std::string tilesetName(const std::string& out) {
    return out.substr(0, out.size() - 4) + ".tiles.png";
}

// Turns measured pixel offsets into whole grid steps, x by the half width and y by the row pitch.
// Entries 2 and 3 of aligned are the neighbours (+1, 0) and (0, +1) only because kAlignOrder lists
// them there; a change of that order must be followed here.
Lattice latticeOf(const Geometry& g) {
    Lattice l{};
    const int w = g.halfWidth, d = g.rowPitch;
    l.stepXq = roundDiv(g.aligned[2].x, w), l.stepXr = roundDiv(g.aligned[2].y, d);
    l.stepYq = roundDiv(g.aligned[3].x, w), l.stepYr = roundDiv(g.aligned[3].y, d);
    for (int k = 0; k < GrossFeld::kAnzahlKleinfelder; ++k) {
        l.q[k] = roundDiv(g.smallCentre[k].x - g.smallCentre[0].x, w);
        l.r[k] = roundDiv(g.smallCentre[k].y - g.smallCentre[0].y, d);
    }
    return l;
}

// Adds up whole steps, so no rounding error grows with the distance from the start. Position (12,
// 9) is two X steps forward and one Y step back, plus the offset of small field k. Coordinates may
// be negative; writeTmx shifts them.
void cellOf(const Lattice& l, GFPos p, int k, int64_t& q, int64_t& r) {
    const int64_t dx = p.X - kStartPos.X, dy = p.Y - kStartPos.Y;
    q = dx * l.stepXq + dy * l.stepYq + l.q[k];
    r = dx * l.stepXr + dy * l.stepYr + l.r[k];
}

// Collects all small fields in memory first, because the map's size and stagger are known only
// after the last one. The tileset is finished before the map is begun, so no map is written when
// its tiles failed. Returns false when stopped, when not one big field could be read and when
// writing fails; damaged may have entries even then.
bool writeTmx(const World& w, const std::string& out, std::vector<GFPos>& damaged,
              const volatile int& stop) {
    const Geometry& g = w.g;
    const Lattice l = latticeOf(g);
    // Must come before the first big field is read.
    openNoTable();

    struct Cell {
        int64_t q, r;
        uint8_t terrain, building;
    };
    std::vector<Cell> cells;
    std::vector<Extras> extras;
    cells.reserve(w.order.size() * GrossFeld::kAnzahlKleinfelder);
    for (const GFPos& p : w.order) {
        if (stop) return false;
        bool bad = false;
        // All big fields are read at the same centre: only their contents are used here, and the
        // place in the map comes from cellOf.
        GrossFeld* f = readBigField(g, p, kStartX, kStartY, bad);
        if (!f) {
            damaged.push_back(p);
            continue;
        }
        for (int k = 0; k < GrossFeld::kAnzahlKleinfelder; ++k) {
            const KleinFeld& kf = *f->GibKleinfeld(static_cast<short>(k));
            Cell c{};
            cellOf(l, p, k, c.q, c.r);
            // Layer values are gids, where 0 means no tile, hence the 1 added: terrain index 3 is
            // stored as 4. Buildings follow after all terrain kinds, and unbuilt fields stay 0.
            // The values are held in a byte, so kTiles must not exceed 255.
            c.terrain = static_cast<uint8_t>(1 + gibGelaendeIndex(kf.getGelaendeart()));
            c.building = kf.getBauwerksart() == unbebaut
                             ? 0
                             : static_cast<uint8_t>(1 + kTerrainTiles +
                                                    gibBauwerksIndex(kf.getBauwerksart()));
            cells.push_back(c);
            if (carriesData(kf))
                extras.push_back({c.q, c.r, p, k + 1, kf.getFeldname(), kf.getProvinz(),
                                  kf.getReich(), kf.getFluss(), kf.getKanal(), kf.getWall(),
                                  kf.getBruecke() != 0, kf.getStrasse() != 0, kf.getTunnel() != 0});
        }
        delete f;
    }
    // Without any cell the limits below would keep their extreme start values and the size would
    // overflow.
    if (cells.empty()) return false;

    // Columns of the map are two of our half-width columns; a row whose
    // fields lie on odd ones is shifted by half a tile.
    int64_t qMin = INT64_MAX, rMin = INT64_MAX, qMax = INT64_MIN, rMax = INT64_MIN;
    for (const Cell& c : cells) {
        qMin = std::min(qMin, c.q), qMax = std::max(qMax, c.q);
        rMin = std::min(rMin, c.r), rMax = std::max(rMax, c.r);
    }
    // Two steps of q make one column: q from -3 to 6 gives 9 / 2 + 1 = 5 columns.
    const int64_t width = (qMax - qMin) / 2 + 1, height = rMax - rMin + 1;
    // Every field of a row has the same parity of q.
    const Cell& any = cells.front();
    // One field settles the stagger, as the parity of q alternates from row to row. A field 3
    // steps right of qMin lies in a shifted row; if that is row 2, the even rows are shifted, if
    // it is row 5, the odd ones. A field 4 steps right in row 5 again means the even rows.
    const bool evenRowsShifted = (((any.q - qMin) & 1) != 0) == (((any.r - rMin) & 1) == 0);
    // Distances 4 and 5 both give column 2. They cannot meet in one cell, since a row holds only
    // one parity.
    auto column = [&](int64_t q) { return (q - qMin) / 2; };

    // Cells that no small field fills keep 0 and show as empty in the map.
    std::vector<uint8_t> terrain(static_cast<size_t>(width * height), 0),
        building(static_cast<size_t>(width * height), 0);
    for (const Cell& c : cells) {
        const size_t i = static_cast<size_t>((c.r - rMin) * width + column(c.q));
        terrain[i] = c.terrain;
        building[i] = c.building;
    }

    const int tileW = 2 * g.halfWidth, tileH = 2 * g.radius;
    // In a hexagonal map rows lie (tile height + side) / 2 apart, and this solves it for the side:
    // a height of 20 and a pitch of 15 give 10.
    const int side = 2 * g.rowPitch - tileH;
    const int columns = 10;
    const std::string tiles = tilesetName(out);
    // The images are one pixel wider and higher than the grid's cells, as a field's outline covers
    // both its edges: from centre - halfWidth to centre + halfWidth are 2 * halfWidth + 1 pixels.
    if (!writeTileset(g, tiles, columns, tileW + 1, tileH + 1)) return false;
    // The map names its tileset relative to itself, so the folder is cut off. Without a slash,
    // npos + 1 wraps to 0 and the whole name is kept.
    const std::string tilesRef = tiles.substr(tiles.find_last_of('/') + 1);

    SafeWrite file;
    if (safeBegin(file, out.c_str()) != 0) return false;
    std::FILE* f = file.file;
    std::fprintf(f,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                 "<map version=\"1.8\" tiledversion=\"1.8.2\" orientation=\"hexagonal\" "
                 "renderorder=\"right-down\" width=\"%lld\" height=\"%lld\" tilewidth=\"%d\" "
                 "tileheight=\"%d\" infinite=\"0\" hexsidelength=\"%d\" staggeraxis=\"y\" "
                 "staggerindex=\"%s\" nextlayerid=\"4\" nextobjectid=\"%zu\">\n",
                 static_cast<long long>(width), static_cast<long long>(height), tileW, tileH, side,
                 evenRowsShifted ? "even" : "odd", extras.size() + 1);
    // Tiles stand on the bottom edge of their cell, so the extra pixel row would stick out at the
    // top; the offset of 1 moves it down.
    std::fprintf(f,
                 " <tileset firstgid=\"1\" name=\"Wabenkarte\" tilewidth=\"%d\" tileheight=\"%d\" "
                 "tilecount=\"%d\" columns=\"%d\">\n"
                 "  <tileoffset x=\"0\" y=\"1\"/>\n"
                 "  <image source=\"%s\" width=\"%d\" height=\"%d\"/>\n",
                 tileW + 1, tileH + 1, kTiles, columns, xml(tilesRef.c_str()).c_str(),
                 columns * (tileW + 1), (kTiles + columns - 1) / columns * (tileH + 1));
    // Ids count from 0 within the tileset; with firstgid 1 they are one less than the layers'
    // values.
    for (int t = 0; t < kTiles; ++t) {
        const char* name = t < kTerrainTiles ? GelaendeInfoList[t].Gelaendeverbal
                                             : BauwerksInfoList[t - kTerrainTiles].dasBauwerkverbal;
        std::fprintf(f,
                     "  <tile id=\"%d\"><properties><property name=\"name\" value=\"%s\"/>"
                     "</properties></tile>\n",
                     t, xml(name).c_str());
    }
    std::fputs(" </tileset>\n", f);

    std::string line;
    // Writes a grid row by row with a comma after each number but the very last, also at line
    // ends: a 2 x 2 grid gives "1,2," and then "3,4".
    auto layer = [&](int id, const char* name, const std::vector<uint8_t>& data) {
        std::fprintf(f,
                     " <layer id=\"%d\" name=\"%s\" width=\"%lld\" height=\"%lld\">\n"
                     "  <data encoding=\"csv\">\n",
                     id, name, static_cast<long long>(width), static_cast<long long>(height));
        for (int64_t y = 0; y < height; ++y) {
            line.clear();
            for (int64_t x = 0; x < width; ++x) {
                line += std::to_string(data[static_cast<size_t>(y * width + x)]);
                if (x + 1 < width || y + 1 < height) line += ',';
            }
            line += '\n';
            std::fputs(line.c_str(), f);
        }
        std::fputs("  </data>\n </layer>\n", f);
    };
    layer(1, "Gelaende", terrain);
    layer(2, "Bauwerke", building);

    std::fputs(" <objectgroup id=\"3\" name=\"Kleinfelder\" visible=\"0\">\n", f);
    const int rowHeight = g.rowPitch;
    size_t id = 1;
    for (const Extras& e : extras) {
        const int64_t row = e.r - rMin;
        // The same rule as for the layers, read backwards: row 3 is shifted when evenRowsShifted
        // is false.
        const bool shifted = ((row & 1) == 0) == evenRowsShifted;
        // Puts the point on the field's centre. With tiles 20 x 20 and a pitch of 15, column 3 of
        // the shifted row 3 gives x = 60 + 10 + 10 = 80 and y = 45 + 10 = 55.
        const int64_t x = column(e.q) * tileW + (shifted ? tileW / 2 : 0) + tileW / 2;
        const int64_t y = row * rowHeight + tileH / 2;
        std::fprintf(f,
                     "  <object id=\"%zu\" name=\"%s\" x=\"%lld\" y=\"%lld\">\n   <properties>\n"
                     "    <property name=\"grossfeld\" value=\"%d_%d\"/>\n"
                     "    <property name=\"kleinfeld\" type=\"int\" value=\"%d\"/>\n"
                     "    <property name=\"provinz\" value=\"%s\"/>\n"
                     "    <property name=\"reich\" value=\"%s\"/>\n"
                     "    <property name=\"fluss\" value=\"%s\"/>\n"
                     "    <property name=\"kanal\" value=\"%s\"/>\n"
                     "    <property name=\"wall\" value=\"%s\"/>\n"
                     "    <property name=\"bruecke\" type=\"bool\" value=\"%s\"/>\n"
                     "    <property name=\"strasse\" type=\"bool\" value=\"%s\"/>\n"
                     "    <property name=\"tunnel\" type=\"bool\" value=\"%s\"/>\n"
                     "   </properties>\n   <point/>\n  </object>\n",
                     id++, xml(e.ort.c_str()).c_str(), static_cast<long long>(x),
                     static_cast<long long>(y), e.pos.X, e.pos.Y, e.k,
                     xml(e.provinz.c_str()).c_str(), xml(e.reich.c_str()).c_str(),
                     sides(e.fluss).c_str(), sides(e.kanal).c_str(), sides(e.wall).c_str(),
                     e.bruecke ? "true" : "false", e.strasse ? "true" : "false",
                     e.tunnel ? "true" : "false");
    }
    std::fputs(" </objectgroup>\n</map>\n", f);
    // The results of the single writes are not looked at; ferror reports any that failed. A stop
    // during writing also counts, so the map is committed only when it is complete and still
    // wanted.
    if (stop || std::ferror(f) || safeCommit(file) != 0) {
        safeAbandon(file);
        return false;
    }
    return true;
}

}  // namespace worldexport
