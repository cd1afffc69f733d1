// The world export: its picture against the editor's screen, its bands,
// its placement of big fields, bad input and interruption.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "band.h"
#include "graph.h"
#include "support_editor.h"
#include "support_export.h"
#include "support_tempdir.h"
#include "world.h"

namespace {

using worldexport::World;

const std::vector<GFPos> kStartkarte = {{10, 10}, {9, 10}, {9, 11}, {10, 11},
                                        {11, 10}, {11, 9}, {10, 9}};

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
    for (int i = 0, j = 5; i < 6; j = i++) {
        const double xi = f.GetXYCoord(i).xcoord, yi = f.GetXYCoord(i).ycoord;
        const double xj = f.GetXYCoord(j).xcoord, yj = f.GetXYCoord(j).ycoord;
        if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        const double dx = xj - xi, dy = yj - yi;
        const double t = std::clamp(((x - xi) * dx + (y - yi) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        if (std::hypot(x - xi - t * dx, y - yi - t * dy) < 1.5) return false;
    }
    return inside;
}

struct ModeCase {
    const char* mode;
    const char* keys;  // F6 steps from the terrain map to the mode
};

void PrintTo(const ModeCase& c, std::ostream* os) { *os << c.mode; }

class ExportScreen : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ExportScreen, PictureEqualsTheEditorsDrawingArea) {
    EditorUmgebung editor(dateienVon(kStartkarte));
    editor.tasten(std::string(GetParam().keys) + " Esc");
    const World w = worldexport::makeWorld(72.0);
    ASSERT_EQ(w.order.size(), kStartkarte.size());

    const Lauf lauf = starte({"export", "--quiet", "--mode", GetParam().mode, "welt.png"});
    ASSERT_EQ(lauf.exitCode, 0) << lauf.err;
    Bild bild;
    ASSERT_TRUE(leseBild("welt.png", bild));
    EXPECT_EQ(bild.width, w.width);
    EXPECT_EQ(bild.height, w.height);

    // The marked small field wears the mark on the screen only.
    const KleinFeld* markiert = nullptr;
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
            for (const GrossFeld* f : felder) innen = innen || imSechseck(*f, x, y);
            if (!innen) continue;
            if (markiert && std::hypot(x - markiert->GibXpos(), y - markiert->GibYpos()) <=
                                markiert->GibSize() + 1)
                continue;
            const int64_t bx = x - w.originX, by = y - w.originY;
            ASSERT_TRUE(bx >= 0 && by >= 0 && bx < bild.width && by < bild.height) << x << "," << y;
            ++verglichen;
            if (bild.at(bx, by) != gfx::screenPixel(x, y)) {
                if (verschieden++ < 5)
                    ADD_FAILURE() << GetParam().mode << " at screen " << x << "," << y
                                  << ": picture " << int(bild.at(bx, by)) << ", screen "
                                  << int(gfx::screenPixel(x, y));
            }
        }
    EXPECT_EQ(verschieden, 0);
    EXPECT_GT(verglichen, 90000);
}

INSTANTIATE_TEST_SUITE_P(Modes, ExportScreen,
                         ::testing::Values(ModeCase{"terrain", ""}, ModeCase{"height", "F6"},
                                           ModeCase{"realms", "F6 F6"},
                                           ModeCase{"provinces", "F6 F6 F6"}),
                         [](const auto& info) { return std::string(info.param.mode); });

}  // namespace
