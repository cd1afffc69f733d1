// The world export: its picture against the editor's screen, its bands,
// its placement of big fields, bad input and interruption.
#include <gtest/gtest.h>
#include <png.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "band.h"
#include "graph.h"
#include "picture.h"
#include "support_editor.h"
#include "support_export.h"
#include "support_tempdir.h"
#include "tmx.h"
#include "world.h"

namespace {

using worldexport::World;

// The field at 10/10 comes first, then the six positions that touch it: the offsets are (-1, 0),
// (-1, 1), (0, 1), (1, 0), (1, -1) and (0, -1).
const std::vector<GFPos> kStartkarte = {{10, 10}, {9, 10}, {9, 11}, {10, 11},
                                        {11, 10}, {11, 9}, {10, 9}};

// Pairs a file name with its contents for each position. The 48 lines are numbered from 1 and
// joined without a separator, so weltZeile has to bring the line ends itself.
std::vector<std::pair<std::string, std::string>> dateienVon(const std::vector<GFPos>& felder) {
    std::vector<std::pair<std::string, std::string>> dateien;
    for (const GFPos& p : felder) {
        std::string text;
        for (int k = 1; k <= 48; ++k) text += weltZeile(p, k);
        dateien.push_back({worldexport::fileName(p), text});
    }
    return dateien;
}

bool imSechseck(const GrossFeld& f, double x, double y) {
    // Inside the outline polygon and more than a pixel and a half from it.
    bool inside = false;
    // j trails i by one and starts at 5, so the loop visits the edges 5-0, 0-1, 1-2 and so on up
    // to 4-5, closing the outline.
    for (int i = 0, j = 5; i < 6; j = i++) {
        const double xi = f.GetXYCoord(i).xcoord, yi = f.GetXYCoord(i).ycoord;
        const double xj = f.GetXYCoord(j).xcoord, yj = f.GetXYCoord(j).ycoord;
        // Even-odd rule: a ray from the point towards larger x flips the flag at each edge it
        // crosses. The two comparisons differ only when the edge spans y, so a horizontal edge is
        // skipped and yj - yi is never zero in the division.
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        const double dx = xj - xi, dy = yj - yi;
        // Position of the nearest point along the edge, 0 at corner i and 1 at corner j. The clamp
        // keeps it on the segment, so beyond an end the distance is taken to the corner and not to
        // the extended line.
        const double t =
            std::clamp(((x - xi) * dx + (y - yi) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        if (std::hypot(x - xi - t * dx, y - yi - t * dy) < 1.5) return false;
    }
    return inside;
}

// One display mode, reached in two ways: mode is the value for --mode and also the test's name,
// while keys drives the editor to the same view.
struct ModeCase {
    const char* mode;
    const char* keys;  // F6 steps from the terrain map to the mode
};

// GoogleTest finds this by argument-dependent lookup and prints the mode in messages; without it a
// parameter would be shown as raw bytes.
void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }

class ExportScreen : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExportScreen, PictureEqualsTheEditorsDrawingArea) {
    EditorUmgebung editor(dateienVon(kStartkarte));
    // For provinces this sends "F6 F6 F6 Esc"; for terrain the key list is empty and only Esc
    // remains.
    editor.tasten(std::string(GetParam().keys) + " Esc");
    const World w = worldexport::makeWorld(72.0);
    ASSERT_EQ(w.order.size(), kStartkarte.size());

    // No --size is passed, so the comparisons of width and height with a world made at 72.0 also
    // pin the command's default size.
    const Lauf lauf = starte({"export", "--quiet", "--mode", GetParam().mode, "welt.png"});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    Bild bild;
    ASSERT_TRUE(leseBild("welt.png", bild));
    EXPECT_EQ(bild.width, w.width);
    EXPECT_EQ(bild.height, w.height);

    // The marked small field wears the mark on the screen only.
    const KleinFeld* markiert = nullptr;
    // Collected once so that the pixel loop need not search the list again for every pixel.
    std::vector<const GrossFeld*> felder;
    for (const GFPos& p : kStartkarte) {
        const GrossFeld* f = dieListe.Suchen(p);
        ASSERT_NE(f, nullptr);
        felder.push_back(f);
        // Placed exactly where the editor put it.
        EXPECT_EQ(worldexport::centreOf(w, p).x, f->GibXpos());
        EXPECT_EQ(worldexport::centreOf(w, p).y, f->GibYpos());
        if (f->GibMarkiertesKleinfeld()) markiert = f->GibMarkiertesKleinfeld();
    }
    int verglichen = 0, verschieden = 0;
    for (int y = 4; y < 476; ++y)
        for (int x = 4; x < 446; ++x) {
            bool innen = false;
            // A pixel counts when it lies well inside one of the seven big fields. Pixels near an
            // outline or outside the fields are left out of the comparison.
            for (const GrossFeld* f : felder) innen = innen || imSechseck(*f, x, y);
            if (!innen) continue;
            // Skips a disc around the marked small field, one pixel wider than its size, so that
            // the whole mark falls inside it.
            if (markiert && std::hypot(x - markiert->GibXpos(), y - markiert->GibYpos()) <=
                                markiert->GibSize() + 1)
                continue;
            // Screen and world share coordinates here, and the origin is the world position of the
            // picture's upper left pixel. With an originX of -20, screen column 4 would be picture
            // column 24.
            const int64_t bx = x - w.originX, by = y - w.originY;
            // Must stand before bild.at: a failed ASSERT leaves the test, so no pixel is fetched
            // from outside the picture.
            ASSERT_TRUE(bx >= 0 && by >= 0 && bx < bild.width && by < bild.height) << x << "," << y;
            ++verglichen;
            if (bild.at(bx, by) != gfx::screenPixel(x, y)) {
                // Only the first five differences are reported one by one; the counter goes on, so
                // the final check still gives the full number.
                if (verschieden++ < 5)
                    ADD_FAILURE() << GetParam().mode << " at screen " << x << "," << y
                                  << ": picture " << int(bild.at(bx, by)) << ", screen "
                                  << int(gfx::screenPixel(x, y));
            }
        }
    EXPECT_EQ(verschieden, 0);
    // Guards against passing because too little was compared. The loops visit 472 * 442 = 208624
    // pixels before the skips.
    EXPECT_GT(verglichen, 90000);
}

// The lambda turns the mode into the last part of the test name, as in
// Modes/ExportScreen.PictureEqualsTheEditorsDrawingArea/height.
INSTANTIATE_TEST_SUITE_P(Modes, ExportScreen,
                         ::testing::Values(ModeCase{"terrain", ""}, ModeCase{"height", "F6"},
                                           ModeCase{"realms", "F6 F6"},
                                           ModeCase{"provinces", "F6 F6 F6"}),
                         [](const auto& info) { return std::string(info.param.mode); });

// Centres of the small fields of p in the picture.
std::vector<worldexport::Point> kleinfeldMitten(const World& w, GFPos p) {
    std::vector<worldexport::Point> mitten;
    const worldexport::Point c = worldexport::centreOf(w, p);
    for (const worldexport::Point& k : w.g.smallCentre)
        mitten.push_back({c.x + k.x - w.originX, c.y + k.y - w.originY});
    // The order is that of smallCentre, so small field k, which callers count from 1, is found at
    // index k - 1.
    return mitten;
}

// True when small field k (from 1) of p shows its fill at its centre: no
// building and no road, bridge or tunnel band covers it.
bool zeigtGelaende(GFPos p, int k, int& farbe) {
    const std::string zeile = weltZeile(p, k);
    std::vector<std::string> teile;
    // Splits the line at its semicolons. Text after the last semicolon is dropped, so the line
    // needs at least twelve closed columns for the index 11 used below.
    for (size_t a = 0, b; (b = zeile.find(';', a)) != std::string::npos; a = b + 1)
        teile.push_back(zeile.substr(a, b - a));
    // The colour is set before the result is known, so farbe changes even when the function
    // returns false.
    farbe = static_cast<int>(gibGelaende(teile[1].c_str())->dieFarbeInnen);
    return teile[2] == "unbebaut" && teile[9] == "0" && teile[10] == "0" && teile[11] == "0";
}

TEST(Export, BandsAndPiecesJoinIntoTheWholePictureWithAnyNumberOfProcesses) {
    // Wider than one piece and taller than one band, with borders and
    // connections across every seam.
    ScopedTempDir dir;
    std::vector<GFPos> felder;
    // 40 columns of two give 80 big fields. Lowering y by one for every two columns keeps the
    // strip from slanting, since the grid axes are not at right angles: x = 10 gets y = -5 and -4,
    // x = 39 gets -19 and -18.
    for (int16_t x = 0; x < 40; ++x)
        for (int16_t y = 0; y < 2; ++y) felder.push_back({x, static_cast<int16_t>(y - x / 2)});
    schreibeWelt(felder);
    const std::vector<std::string> args = {"export", "--quiet", "--size", "30", "--borders"};
    // Takes the arguments by value, so the shared list stays free of --threads and a target and
    // can be used again for the next call.
    auto mit = [&](std::vector<std::string> a, const char* threads, const char* out) {
        a.insert(a.end(), {"--threads", threads, out});
        return a;
    };
    ASSERT_EQ(starte(mit(args, "1", "eins.png")).exitCode, 0);
    ASSERT_EQ(starte(mit(args, "8", "acht.png")).exitCode, 0);
    // Compares the files byte for byte and not just their pixels, so the packed data must not
    // depend on the number of processes either.
    EXPECT_EQ(readFile("eins.png"), readFile("acht.png"));
    // The province colours come from one list for all processes.
    std::vector<std::string> provinzen = args;
    provinzen.insert(provinzen.end(), {"--mode", "provinces"});
    ASSERT_EQ(starte(mit(provinzen, "8", "provinzen.png")).exitCode, 0);

    const World w = worldexport::makeWorld(worldexport::bigSizeFor(30));
    // Checks the premise of the test: wider than two pieces means at least two vertical seams in
    // the picture.
    ASSERT_GT(w.width, 2 * worldexport::kPieceWidth);
    ASSERT_GT(w.height, 512);
    worldexport::openNoTable();
    leereKarte();
    std::vector<uint8_t> ganz;
    std::vector<GFPos> damaged;
    // The reference is drawn as a single rectangle over the whole world, so it has no seams. A
    // wrongly joined piece or band in acht.png then shows up as a difference.
    ASSERT_TRUE(worldexport::drawRect(
        w, {normal, true}, {w.originX, w.originY, w.originX + w.width, w.originY + w.height}, ganz,
        damaged));
    Bild bild;
    ASSERT_TRUE(leseBild("acht.png", bild));
    ASSERT_EQ(bild.width, w.width);
    ASSERT_EQ(bild.height, w.height);
    const int64_t zeile = worldexport::packedBytes(w.width);
    int64_t verschieden = 0;
    for (int64_t y = 0; y < w.height; ++y)
        for (int64_t x = 0; x < w.width; ++x) {
            // Two pixels share a byte, the even column in the high half: x = 6 is the upper four
            // bits of byte 3 and x = 7 the lower four. Rows start at multiples of the packed row
            // length.
            const uint8_t b = ganz[y * zeile + x / 2];
            verschieden += bild.at(x, y) != ((x & 1) ? (b & 15) : (b >> 4));
        }
    EXPECT_EQ(verschieden, 0);

    // A province has one colour in every piece and band.
    ASSERT_TRUE(leseBild("provinzen.png", bild));
    std::map<int, std::set<int>> farben;  // province number -> colours at centres
    for (const GFPos& p : felder) {
        const auto mitten = kleinfeldMitten(w, p);
        for (int k = 1; k <= 48; ++k) {
            int gelaende = 0;
            // Only small fields with an uncovered centre are sampled. The terrain colour is thrown
            // away, because this picture shows provinces.
            if (zeigtGelaende(p, k, gelaende))
                farben[provinzVon(p, k)].insert(bild.at(mitten[k - 1].x, mitten[k - 1].y));
        }
    }
    ASSERT_EQ(farben.size(), 3u);
    std::set<int> alle;
    for (const auto& [provinz, f] : farben) {
        EXPECT_EQ(f.size(), 1u) << "Provinz" << provinz;
        alle.insert(f.begin(), f.end());
    }
    // With one colour per province, the union has three members only if no two provinces share a
    // colour.
    EXPECT_EQ(alle.size(), 3u);
}

TEST(Export, BigFieldsLieAtTheirGridPositionsAcrossGapsAndNegativePositions) {
    ScopedTempDir dir;
    // (-2, -1) is missing, ringed by the others.
    const std::vector<GFPos> felder = {{-3, -1}, {-3, 0}, {-2, -2}, {-2, 0}, {-1, -2}, {-1, -1}};
    schreibeWelt(felder);
    const Lauf lauf = starte({"export", "--quiet", "welt.png"});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    Bild bild;
    ASSERT_TRUE(leseBild("welt.png", bild));
    // Not const, because the centre of the missing field is added further down.
    World w = worldexport::makeWorld(72.0);
    EXPECT_EQ(bild.width, w.width);
    EXPECT_EQ(bild.height, w.height);
    int geprueft = 0;
    for (const GFPos& p : felder) {
        const auto mitten = kleinfeldMitten(w, p);
        for (int k = 1; k <= 48; ++k) {
            int farbe = 0;
            // Covered centres would show a building or a road instead of the terrain colour, so
            // they are passed over; the count after the loop makes sure enough of the 288 remain.
            if (!zeigtGelaende(p, k, farbe)) continue;
            EXPECT_EQ(bild.at(mitten[k - 1].x, mitten[k - 1].y), farbe)
                << p.X << "/" << p.Y << " field " << k;
            ++geprueft;
        }
    }
    EXPECT_GT(geprueft, 80);
    // Where the map would align the missing one below (-2, -2), nothing is drawn.
    const worldexport::Point oben = worldexport::centreOf(w, {-2, -2});
    // Gives the missing field a centre so that kleinfeldMitten can be used for it. The origin
    // stays as it was, so the points still refer to the picture already loaded.
    w.centres[worldexport::key({-2, -1})] = {oben.x + w.g.aligned[3].x, oben.y + w.g.aligned[3].y};
    for (const auto& m : kleinfeldMitten(w, {-2, -1})) EXPECT_EQ(bild.at(m.x, m.y), 0);
}

TEST(Export, FilesThatCannotBeReadAreLeftOutAndNamed) {
    const struct {
        const char* name;
        // Spoils 10_10.WDW in the current directory, so it has to run after schreibeWelt has
        // written the files. The lambdas capture nothing and therefore convert to plain function
        // pointers.
        void (*verderbe)();
    } kFaelle[] = {
        {"47 lines",
         [] {
             const std::string text = readFile("10_10.WDW");
             writeFile("10_10.WDW", text.substr(0, text.find("\n48;") + 1));
         }},
        {"a folder",
         [] {
             // The name must be free first, since mkdir fails on an existing file. The same holds
             // for symlink and mkfifo below.
             std::remove("10_10.WDW");
             mkdir("10_10.WDW", 0755);
         }},
        {"a link out of the folder",
         [] {
             std::remove("10_10.WDW");
             EXPECT_EQ(symlink("/etc/passwd", "10_10.WDW"), 0);
         }},
        {"a FIFO, which must not block the export",
         [] {
             // Opening a FIFO for reading normally waits for a writer, and none ever comes here. A
             // plain open would hang the test instead of failing it.
             std::remove("10_10.WDW");
             EXPECT_EQ(mkfifo("10_10.WDW", 0644), 0);
         }},
    };
    for (const auto& fall : kFaelle) {
        ScopedTempDir dir;
        schreibeWelt(kStartkarte);
        fall.verderbe();
        const Lauf lauf = starte({"export", "--quiet", "welt.png"});
        // Code 1 stands between success and refusal: a picture is written, but a field is absent
        // from it and the error output names the file.
        EXPECT_EQ(lauf.exitCode, 1) << fall.name;
        EXPECT_NE(lauf.err.find("10_10.WDW"), std::string::npos) << fall.name << ": " << lauf.err;
        Bild bild;
        ASSERT_TRUE(leseBild("welt.png", bild)) << fall.name;
        const World w = worldexport::makeWorld(72.0);
        for (const auto& m : kleinfeldMitten(w, {10, 10}))
            EXPECT_EQ(bild.at(m.x, m.y), 0) << fall.name;
        int farbe = 0;
        // One uncovered small field of a neighbour is enough to show that the rest was drawn.
        // Without this check a completely blank picture would pass.
        for (int k = 1; k <= 48; ++k)
            if (zeigtGelaende({10, 11}, k, farbe)) {
                EXPECT_EQ(bild.at(kleinfeldMitten(w, {10, 11})[k - 1].x,
                                  kleinfeldMitten(w, {10, 11})[k - 1].y),
                          farbe)
                    << fall.name;
                break;
            }
    }
}

TEST(Export, BadCallsAndEmptyWorldsWriteNothing) {
    // Each row says whether a valid big field exists, and which exit code and piece of error text
    // are expected. Rejected arguments, a missing --dir among them, give 64; an empty world, an
    // unknown file ending or an unwritable target gives 2.
    const struct {
        std::vector<std::string> args;
        bool welt;
        int code;
        const char* meldung;
    } kFaelle[] = {
        {{"export", "welt.png"}, false, 2, "keine Grossfelddatei"},
        {{"export", "welt.tmx"}, false, 2, "keine Grossfelddatei"},
        {{"export", "welt.jpg"}, true, 2, ".png oder .tmx"},
        {{"export", "fehlt/welt.png"}, true, 2, "nicht geschrieben"},
        {{"export", "fehlt/welt.tmx"}, true, 2, "nicht geschrieben"},
        {{"export", "--mode", "relief", "welt.png"}, true, 64, "relief"},
        {{"export", "--size", "1.5", "welt.png"}, true, 64, "--size"},
        {{"export", "--size", "300", "welt.png"}, true, 64, "--size"},
        {{"export", "--threads", "0", "welt.png"}, true, 64, "--threads"},
        {{"export", "--dir", "fehlt", "welt.png"}, true, 64, "fehlt"},
        {{"export"}, true, 64, "Ziel"},
        {{"export", "welt.png", "zwei.png"}, true, 64, "zwei.png"},
    };
    for (const auto& fall : kFaelle) {
        ScopedTempDir dir;
        // The leading zero keeps this name from being a big field's. In the rows without a world
        // it is the only file there, and the export must still report that it found none.
        writeFile("010_10.WDW", "not a position a big field would have\n");
        if (fall.welt) schreibeWelt({{10, 10}});
        const Lauf lauf = starte(fall.args);
        EXPECT_EQ(lauf.exitCode, fall.code) << fall.args.back();
        EXPECT_NE(lauf.err.find(fall.meldung), std::string::npos) << lauf.err;
        for (const char* name : {"welt.png", "welt.tmx", "welt.jpg", "zwei.png"})
            EXPECT_FALSE(std::filesystem::exists(name)) << name;
    }
}

TEST(Export, AnInterruptedExportLeavesTheOldTarget) {
    // SIGINT and SIGTERM both end in the program's own code 130. SIGKILL cannot be caught, so its
    // row expects 128 plus the signal number, which is 137 on Linux.
    const struct {
        int signal;
        int code;
    } kFaelle[] = {{SIGINT, 130}, {SIGTERM, 130}, {SIGKILL, 128 + SIGKILL}};
    for (const auto& fall : kFaelle) {
        ScopedTempDir dir;
        schreibeWelt(kStartkarte);
        writeFile("welt.png", "old picture");
        // The large size and the single thread stretch the drawing, so that the signal arrives
        // while the export is still at work.
        const int pid =
            starteKind({"export", "--quiet", "--size", "250", "--threads", "1", "welt.png"});
        // The temporary file appears before the first band is drawn.
        bool begonnen = false;
        // Polls up to 2000 times with 5 ms between tries, about ten seconds in all, and stops as
        // soon as a name starting with .welt.png.tmp is seen.
        for (int i = 0; i < 2000 && !begonnen; ++i) {
            for (const auto& e : std::filesystem::directory_iterator("."))
                begonnen = begonnen || e.path().filename().string().rfind(".welt.png.tmp", 0) == 0;
            if (!begonnen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(begonnen);
        kill(pid, fall.signal);
        // Waits for the child to end before the directory is looked at, so the checks below see
        // its final state.
        EXPECT_EQ(warteAuf(pid), fall.code) << fall.signal;
        EXPECT_EQ(readFile("welt.png"), "old picture") << fall.signal;
        // A killed process gets no chance to tidy up, so a leftover temporary file is accepted for
        // SIGKILL only.
        if (fall.signal != SIGKILL) {
            for (const auto& e : std::filesystem::directory_iterator("."))
                EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos);
        }
    }
}

}  // namespace

namespace {

// What a TMX map of ours holds, read back with plain string search.
struct Karte {
    // Sizes as given in the <map> element, cells for the map and pixels for the tile; side is the
    // length of a hexagon's vertical edge.
    int width = 0, height = 0, tileW = 0, tileH = 0, side = 0;
    bool oddShifted = true;
    // Tile numbers row by row, so cell (col, row) is at row * width + col. namen uses the same
    // index.
    std::vector<int> gelaende;
    std::vector<std::string> namen;    // per cell: the place name of its object
    std::vector<std::string> kacheln;  // tile names
};

// The blank before the name keeps "width" from matching inside "tilewidth". The search does not
// stop at the end of the tag, so an attribute absent there may be picked up from a later one.
std::string attribut(const std::string& text, size_t from, const std::string& name) {
    const size_t a = text.find(" " + name + "=\"", from);
    if (a == std::string::npos) return "";
    // Steps over the blank, the name, the equals sign and the opening quote, which is the length
    // of the name plus three.
    const size_t b = a + name.size() + 3;
    return text.substr(b, text.find('"', b) - b);
}

Karte leseKarte(const std::string& path) {
    Karte k;
    const std::string t = readFile(path);
    const size_t map = t.find("<map ");
    k.width = std::stoi(attribut(t, map, "width"));
    k.height = std::stoi(attribut(t, map, "height"));
    k.tileW = std::stoi(attribut(t, map, "tilewidth"));
    k.tileH = std::stoi(attribut(t, map, "tileheight"));
    k.side = std::stoi(attribut(t, map, "hexsidelength"));
    EXPECT_EQ(attribut(t, map, "orientation"), "hexagonal");
    EXPECT_EQ(attribut(t, map, "staggeraxis"), "y");
    k.oddShifted = attribut(t, map, "staggerindex") == "odd";
    for (size_t at = t.find("<tile id="); at != std::string::npos; at = t.find("<tile id=", at + 1))
        k.kacheln.push_back(attribut(t, t.find("<property name=\"name\"", at), "value"));
    const size_t data = t.find("<data encoding=\"csv\">");
    // 22 covers the 21 characters of the opening tag and one more, so the tag must be followed by
    // a line break. Breaks between later rows do no harm, as std::stoi skips leading white space.
    std::istringstream csv(t.substr(data + 22, t.find("</data>", data) - data - 22));
    std::string zahl;
    while (std::getline(csv, zahl, ',')) k.gelaende.push_back(std::stoi(zahl));
    k.namen.assign(static_cast<size_t>(k.width) * k.height, "");
    // Rows of upright hexagons overlap, so their distance is less than the tile height: a height
    // of 40 and a side of 20 give 30.
    const int rowHeight = (k.tileH + k.side) / 2;
    for (size_t at = t.find("<object "); at != std::string::npos; at = t.find("<object ", at + 1)) {
        const int x = std::stoi(attribut(t, at, "x")), y = std::stoi(attribut(t, at, "y"));
        // Turns an object's point, the centre of its cell, back into row and column. With tiles of
        // 36 by 40, side 20 and odd rows shifted, the point (72, 50) gives row (50 - 20) / 30 = 1
        // and column (72 - 18 - 18) / 36 = 1.
        const int row = (y - k.tileH / 2) / rowHeight;
        const bool shifted = (row % 2 == 1) == k.oddShifted;
        const int col = (x - k.tileW / 2 - (shifted ? k.tileW / 2 : 0)) / k.tileW;
        k.namen[static_cast<size_t>(row) * k.width + col] = attribut(t, at, "name");
    }
    return k;
}

// The cells across sides 1 ... 6 (upper right, clockwise) of a staggered row.
std::vector<std::pair<int, int>> nachbarZellen(const Karte& k, int col, int row) {
    const bool shifted = (row % 2 == 1) == k.oddShifted;
    // Columns of the left and right neighbours in the rows above and below. For column 2 they are
    // 2 and 3 in a shifted row, but 1 and 2 in an unshifted one.
    const int l = shifted ? col : col - 1, r = l + 1;
    // Cells at the rim of the map give positions outside it, so the caller must check the range
    // before using them.
    return {{r, row - 1}, {col + 1, row}, {r, row + 1}, {l, row + 1}, {col - 1, row}, {l, row - 1}};
}

TEST(ExportTmx, EverySmallFieldHasItsNeighboursInTheMap) {
    ScopedTempDir dir;
    std::vector<GFPos> felder = kStartkarte;
    felder.push_back({8, 11});  // and one that touches only part of the others
    schreibeWelt(felder);
    const Lauf lauf = starte({"export", "--quiet", "welt.tmx"});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    const Karte k = leseKarte("welt.tmx");
    ASSERT_EQ(k.gelaende.size(), static_cast<size_t>(k.width) * k.height);
    // The tile list holds the terrains first and the buildings after them, which is why building b
    // is looked up at kGelaendeAnzahl + b.
    ASSERT_EQ(k.kacheln.size(), static_cast<size_t>(kGelaendeAnzahl + kBauwerkAnzahl));
    for (int t = 0; t < kGelaendeAnzahl; ++t)
        EXPECT_EQ(k.kacheln[t], GelaendeInfoList[t].Gelaendeverbal);
    for (int b = 0; b < kBauwerkAnzahl; ++b)
        EXPECT_EQ(k.kacheln[kGelaendeAnzahl + b], BauwerksInfoList[b].dasBauwerkverbal);

    // The map's own neighbour lookups over the world placed as the export places it.
    leereKarte();
    const World w = worldexport::makeWorld(72.0);
    worldexport::openNoTable();
    for (const GFPos& p : w.order) {
        const worldexport::Point c = worldexport::centreOf(w, p);
        dieListe.Eintragen(
            new GrossFeld(72.0, static_cast<short>(c.x), static_cast<short>(c.y), p));
    }
    std::map<std::string, std::pair<int, int>> zelle;
    for (int row = 0; row < k.height; ++row)
        for (int col = 0; col < k.width; ++col)
            if (!k.namen[row * k.width + col].empty())
                zelle[k.namen[row * k.width + col]] = {col, row};
    // Names are the keys, so a name used twice would collapse into one entry. The count of 8 * 48
    // = 384 thus shows that no small field is lost or doubled.
    ASSERT_EQ(zelle.size(), felder.size() * 48);
    int verglichen = 0;
    for (const GFPos& p : felder)
        for (int i = 0; i < 48; ++i) {
            KleinFeld* kf = dieListe.Suchen(p)->GibKleinfeld(static_cast<short>(i));
            const auto [col, row] = zelle.at(kf->getFeldname());
            // Cell values start at 1 for the first terrain, because 0 means an empty cell in a TMX
            // map.
            EXPECT_EQ(k.gelaende[row * k.width + col], 1 + gibGelaendeIndex(kf->getGelaendeart()));
            KleinFeld* nachbarn[6];
            kf->GibNachbarFelder(nachbarn);
            const auto zellen = nachbarZellen(k, col, row);
            for (int s = 0; s < 6; ++s) {
                const auto [nc, nr] = zellen[s];
                // A position outside the map counts as empty, like a cell without a name. Where
                // the editor's lookup gives no neighbour, the map must therefore show nothing
                // either.
                const bool drin = nc >= 0 && nr >= 0 && nc < k.width && nr < k.height;
                const std::string inKarte = drin ? k.namen[nr * k.width + nc] : "";
                EXPECT_EQ(inKarte, nachbarn[s] ? nachbarn[s]->getFeldname() : "")
                    << kf->getFeldname() << " side " << s + 1;
                verglichen += nachbarn[s] != nullptr;
            }
        }
    // The 384 small fields have 2304 sides together; more than 1500 of them must lead to a real
    // neighbour.
    EXPECT_GT(verglichen, 1500);
}

TEST(ExportTmx, TheGridFollowsTheNeighbourhoodAtEverySize) {
    // Big fields step by whole rows and columns, and every row keeps its
    // parity of columns, so that a staggered map can hold the fields.
    for (double size : {2.0, 3.7, 10.3923, 16.2, 30.0, 77.7, 250.0}) {
        const worldexport::Geometry g = worldexport::measure(worldexport::bigSizeFor(size));
        const worldexport::Lattice l = worldexport::latticeOf(g);
        // In a staggered map columns are counted in half tile widths, and cells lie where
        // half-column plus row is even. A step with an odd sum would land between cells.
        EXPECT_EQ((l.stepXq + l.stepXr) % 2, 0) << size;
        EXPECT_EQ((l.stepYq + l.stepYr) % 2, 0) << size;
        for (int k = 0; k < 48; ++k) EXPECT_EQ((l.q[k] + l.r[k]) % 2, 0) << size << " " << k;
        for (int j = 0; j < 6; ++j) {
            const GFPos o = worldexport::kAlignOrder[j];
            // Expresses the offset to a neighbouring big field in half widths and rows: for (1,
            // -1), q is stepXq - stepYq. Scaled to pixels it may differ from the measured offset
            // by one, which leaves room for rounding.
            const int64_t q = o.X * l.stepXq + o.Y * l.stepYq, r = o.X * l.stepXr + o.Y * l.stepYr;
            EXPECT_LE(std::abs(g.aligned[j].x - q * g.halfWidth), 1) << size << " " << j;
            EXPECT_LE(std::abs(g.aligned[j].y - r * g.rowPitch), 1) << size << " " << j;
        }
    }
}

TEST(ExportTmx, TmxrasterizerDrawsOurTerrainAtTheFieldsCentres) {
    if (std::system("command -v tmxrasterizer >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    ScopedTempDir dir;
    schreibeWelt(kStartkarte);
    ASSERT_EQ(starte({"export", "--quiet", "welt.tmx"}).exitCode, 0);
    // The offscreen platform lets the Qt program run without a display, and scale 1 makes picture
    // pixels equal to map coordinates.
    ASSERT_EQ(std::system("QT_QPA_PLATFORM=offscreen tmxrasterizer -s 1 welt.tmx bild.png "
                          ">/dev/null 2>&1"),
              0);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&image, "bild.png"));
    // Set between the two read calls, this makes libpng convert whatever is in the file to four
    // bytes per pixel, the layout the index below relies on.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    const Karte k = leseKarte("welt.tmx");
    const int rowHeight = (k.tileH + k.side) / 2;
    int geprueft = 0;
    for (int row = 0; row < k.height; ++row)
        for (int col = 0; col < k.width; ++col) {
            const std::string& name = k.namen[row * k.width + col];
            if (name.empty()) continue;
            int px, py, kf;
            GFPos p;
            // Names carry the big field and the small field's number: O10_11_7 is small field 7 of
            // 10/11.
            ASSERT_EQ(std::sscanf(name.c_str(), "O%hd_%hd_%d", &p.X, &p.Y, &kf), 3);
            int farbe = 0;
            if (!zeigtGelaende(p, kf, farbe)) continue;
            const bool shifted = (row % 2 == 1) == k.oddShifted;
            // The reverse of the calculation in leseKarte: column 1 of a shifted row with tiles 36
            // wide has its centre at 36 + 18 + 18 = 72.
            px = col * k.tileW + (shifted ? k.tileW / 2 : 0) + k.tileW / 2;
            py = row * rowHeight + k.tileH / 2;
            // The cast turns a negative value into a huge one, so a single comparison covers both
            // ends of the range.
            ASSERT_LT(static_cast<unsigned>(px), image.width);
            ASSERT_LT(static_cast<unsigned>(py), image.height);
            const uint8_t* c = &rgba[(static_cast<size_t>(py) * image.width + px) * 4];
            const gfx::Rgb& want = gfx::paletteColour(farbe);
            EXPECT_TRUE(c[0] == want.r && c[1] == want.g && c[2] == want.b && c[3] == 255)
                << name << " at " << px << "," << py;
            ++geprueft;
        }
    EXPECT_GT(geprueft, 100);
}

}  // namespace
