// The help screen: its table fits the drawing area, F1 shows it, and any key
// or mouse action closes it, does nothing else and leaves the screen as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "hilfe.h"
#include "keyhand.h"
#include "support_editor.h"
#include "support_png.h"
#include "support_tempdir.h"

namespace {

TEST(Hilfe, EveryRowFitsItsColumnsAndTheTableTheDrawingArea) {
    const auto tabelle = HilfeTabelle();
    ASSERT_FALSE(tabelle.empty());
    EXPECT_LE(tabelle.size(), size_t(kHilfeZeilen)) << "merge rows or make room";
    EXPECT_STRNE(tabelle[0].gruppe, "");
    for (const HilfeZeile& z : tabelle) {
        SCOPED_TRACE(z.taste);
        EXPECT_LE(std::strlen(z.gruppe), size_t(kHilfeGruppeBreite));
        EXPECT_LE(std::strlen(z.taste), size_t(kHilfeTasteBreite));
        EXPECT_LE(std::strlen(z.wirkung), size_t(kHilfeWirkungBreite));
        EXPECT_GT(std::strlen(z.taste), 0u);
        EXPECT_GT(std::strlen(z.wirkung), 0u);
        for (const char* text : {z.gruppe, z.taste, z.wirkung})
            for (const char* c = text; *c != '\0'; ++c)
                EXPECT_LT(static_cast<unsigned char>(*c), 0x80) << text << ": no umlauts";
    }
}

struct Stand {
    GrossFeld* gf;
    short markiert;
    _xycoord cursor;
    double zoom;
    short x, y;
};

Stand standVon(EditorUmgebung& u) {
    GrossFeld* g = u.aktuell();
    return {g, g->GibistMarkiert(), aktPos, Zoomfaktor, g->GibXpos(), g->GibYpos()};
}

TEST(Hilfe, AnyKeyOrMouseActionClosesItAndTheScreenIsAsBefore) {
    const char* const schliesser[] = {"x",
                                      "Esc",
                                      "Ins",
                                      "F1",
                                      "Right",
                                      "Click:300,300",
                                      "WheelUp",
                                      "DoubleClick:225,240",
                                      "Drag:100,100:200,200"};
    for (const char* taste : schliesser) {
        SCOPED_TRACE(taste);
        EditorUmgebung umgebung;
        umgebung.tasten("x Right");
        const Stand vorher = standVon(umgebung);
        umgebung.tasten(std::string("@snapshot vor.png F1 @snapshot hilfe.png ") + taste +
                        " @snapshot nach.png");
        std::vector<uint8_t> vor, hilfe, nach;
        ASSERT_TRUE(readPngIndices("vor.png", vor));
        ASSERT_TRUE(readPngIndices("hilfe.png", hilfe));
        ASSERT_TRUE(readPngIndices("nach.png", nach));
        EXPECT_EQ(nach, vor);
        EXPECT_NE(hilfe, vor);
        const Stand danach = standVon(umgebung);
        EXPECT_EQ(danach.gf, vorher.gf);
        EXPECT_EQ(danach.markiert, vorher.markiert);
        EXPECT_EQ(danach.cursor.xcoord, vorher.cursor.xcoord);
        EXPECT_EQ(danach.cursor.ycoord, vorher.cursor.ycoord);
        EXPECT_EQ(danach.zoom, vorher.zoom);
        EXPECT_EQ(danach.x, vorher.x);
        EXPECT_EQ(danach.y, vorher.y);
        // The help covers the drawing area only: panel and messages stay.
        for (int y = 0; y < 480; ++y)
            for (int x = 451; x < 640; ++x)
                ASSERT_EQ(hilfe[size_t(y) * 640 + x], vor[size_t(y) * 640 + x]) << x << "," << y;
        // Every row of the table is on the screen: the key in white, the
        // action in light grey.
        int zeile = 3;
        for (const HilfeZeile& z : HilfeTabelle()) {
            EXPECT_EQ(bildText(hilfe, zeile, 11, int(std::strlen(z.taste))), z.taste);
            EXPECT_EQ(bildText(hilfe, zeile, 28, int(std::strlen(z.wirkung)), 7), z.wirkung);
            ++zeile;
        }
        EXPECT_EQ(bildText(hilfe, 2, 2, 15, 12), "Tasten und Maus");
    }
}

TEST(Hilfe, TheKeysAfterTheClosingOneActAgain) {
    EditorUmgebung umgebung;
    umgebung.tasten("x");
    const short start = umgebung.aktuell()->GibistMarkiert();
    // Escape closes the help, it does not end the editor; Right then moves.
    umgebung.tasten("F1 Esc Right");
    EXPECT_EQ(umgebung.aktuell()->GibistMarkiert(), start + 1);
}

}  // namespace
