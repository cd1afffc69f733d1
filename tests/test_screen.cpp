/*
 * Draws frames, blanked areas and messages through the screen functions and reads the result back
 * from the gfx surface pixel by pixel. Viewport, colours, text window and message position carry
 * over from call to call, so the fixture resets them before each test, and several tests check
 * what a call leaves behind. Text is compared with the glyph bitmaps of the font, and the last
 * test compares a whole screen with a stored picture.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "font8x16.h"
#include "graph.h"
#include "screen.h"
#include "support_png.h"

namespace {

constexpr int kCellW = 8, kCellH = 16;

// Every pixel of the text cell at absolute (row, col) has this colour.
bool cellIs(int row, int col, uint8_t colour) {
    // Rows and columns count from 1, pixels from 0: cell (2, 58) covers x 456 to 463 and y 16 to
    // 31.
    for (int y = (row - 1) * kCellH; y < row * kCellH; ++y)
        for (int x = (col - 1) * kCellW; x < col * kCellW; ++x)
            if (gfx::screenPixel(x, y) != colour) return false;
    return true;
}

// The cells from absolute (row, col) on show text in fg on bg.
::testing::AssertionResult rowShows(int row, int col, const std::string& text, uint8_t fg,
                                    uint8_t bg = 0) {
    for (size_t i = 0; i < text.size(); ++i) {
        // The cast keeps characters above 0x7F, such as \xE4, from becoming a negative index where
        // char is signed.
        const uint8_t* glyph = gfx::kFont8x16[static_cast<unsigned char>(text[i])];
        const int x0 = (col + static_cast<int>(i) - 1) * kCellW, y0 = (row - 1) * kCellH;
        for (int dy = 0; dy < kCellH; ++dy)
            for (int dx = 0; dx < kCellW; ++dx) {
                // The highest bit of a glyph row is its leftmost pixel. Background pixels are
                // compared too, so remains of older text under a message fail the check.
                const uint8_t want = (glyph[dy] & (0x80 >> dx)) ? fg : bg;
                if (gfx::screenPixel(x0 + dx, y0 + dy) != want)
                    return ::testing::AssertionFailure() << "row " << row << " column " << col + i
                                                         << " is not '" << text[i] << "'";
            }
    }
    return ::testing::AssertionSuccess();
}

// Fills the screen with a colour that the code under test must either cover or leave alone. The
// viewport stays on the whole screen afterwards.
void paintScreen(short colour) {
    gfx::_setviewport(0, 0, 639, 479);
    gfx::_setcolor(colour);
    gfx::_rectangle(gfx::kFill, 0, 0, 639, 479);
}

bool sameArea(const Ausschnitt& a, const Ausschnitt& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::resetSurface();
        gfx::_wrapon(0);
        resetScreenState();
    }
};

struct FrameCase {
    const char* what;
    Ausschnitt area;
    short aktiv;
    uint8_t colours[4];  // outside to inside
};

// Active and passive differ in the two inner lines alone; -3 shows that aktiv is tested against
// zero and not against 1.
const FrameCase kFrames[] = {
    {"panel passive", {{452, 0}, {640, 200}}, 0, {7, 15, 7, 7}},
    {"panel active", {{452, 0}, {640, 200}}, 1, {7, 15, 15, 15}},
    {"bottom area, corners beyond the screen", {{452, 300}, {640, 480}}, 0, {7, 15, 7, 7}},
    {"drawing area", {{0, 0}, {450, 480}}, 0, {7, 15, 7, 7}},
    {"any non-zero aktiv", {{452, 201}, {640, 300}}, -3, {7, 15, 15, 15}},
};

TEST_F(ScreenTest, FramesHaveFourLinesInTheirColours) {
    for (const FrameCase& c : kFrames) {
        // Without the reset, lines of the previous case could satisfy this one.
        gfx::resetSurface();
        MacheRahmen(c.area, c.aktiv);
        const int x1 = c.area.LinksOben.xcoord, y1 = c.area.LinksOben.ycoord;
        const int x2 = c.area.RechtsUnten.xcoord, y2 = c.area.RechtsUnten.ycoord;
        const int mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        for (int i = 0; i <= 4; ++i) {
            // Step 4 lies just inside the frame and must still be black, which proves that there
            // is no fifth line.
            const uint8_t want = i < 4 ? c.colours[i] : 0;
            EXPECT_EQ(gfx::screenPixel(x1 + i, my), want) << c.what << ", left line " << i;
            EXPECT_EQ(gfx::screenPixel(mx, y1 + i), want) << c.what << ", top line " << i;
            // Lines on 640 or 480 lie beyond the screen and are clipped.
            if (x2 - i < 640) {
                // With x2 = 640 the check begins at i = 1, where pixel 639 shows the second line
                // in 15.
                EXPECT_EQ(gfx::screenPixel(x2 - i, my), want) << c.what << ", right " << i;
            }
            if (y2 - i < 480) {
                EXPECT_EQ(gfx::screenPixel(mx, y2 - i), want) << c.what << ", bottom " << i;
            }
            if (x2 - i < 640 && y2 - i < 480) {
                EXPECT_EQ(gfx::screenPixel(x2 - i, y2 - i), want) << c.what << ", corner " << i;
            }
        }
        EXPECT_EQ(gfx::_getcolor(), 7) << c.what;
        EXPECT_NE(gfx::_getpixel(5, 5), -1) << c.what << ": viewport is the whole screen";
    }
}

TEST_F(ScreenTest, SetzeAusschnittFramesAndMakesTheAreaTheViewport) {
    SetzeAusschnitt(MittelBildschirm, 0);
    EXPECT_TRUE(sameArea(derAktuelleAusschnitt, MittelBildschirm));
    EXPECT_EQ(gfx::screenPixel(452 + 1, 250), 15);
    gfx::_setcolor(12);
    gfx::_setpixel(5, 5);
    // Coordinates are now relative to the area's corner (452, 201), so (5, 5) lands on (457, 206).
    EXPECT_EQ(gfx::screenPixel(457, 206), 12);
    EXPECT_EQ(gfx::_setpixel(5, 150), -1);  // below the area: clipped
}

// The whole screen as viewport and a background of 5 are set on purpose: the clearing must choose
// its own area and black, then put the background colour back. The cleared part runs from 7 to 444
// across and from 7 to 474 down, and the pixels next to it keep colour 4.
TEST_F(ScreenTest, ClearingTheMapAreaKeepsItsFrameAndViewport) {
    paintScreen(4);
    SetzeAusschnitt(ZeichenBildschirm, 0);
    gfx::_setviewport(0, 0, 639, 479);
    gfx::_setcolor(4);
    gfx::_setpixel(1, 100);  // spoil the frame: it must be drawn again
    gfx::_setbkcolor(5);

    clearAusschnitt(AusgabeBildschirm);

    EXPECT_EQ(gfx::screenPixel(7, 7), 0);
    EXPECT_EQ(gfx::screenPixel(444, 474), 0);
    EXPECT_EQ(gfx::screenPixel(200, 300), 0);
    EXPECT_EQ(gfx::screenPixel(6, 100), 4);
    EXPECT_EQ(gfx::screenPixel(100, 6), 4);
    EXPECT_EQ(gfx::screenPixel(445, 100), 4);
    EXPECT_EQ(gfx::screenPixel(100, 475), 4);
    EXPECT_EQ(gfx::screenPixel(500, 100), 4);  // the right column is not touched
    EXPECT_EQ(gfx::screenPixel(1, 100), 15);
    EXPECT_EQ(gfx::screenPixel(450, 100), 7);
    EXPECT_TRUE(sameArea(derAktuelleAusschnitt, ZeichenBildschirm));
    EXPECT_EQ(gfx::_getbkcolor(), 5);
    gfx::_setcolor(12);
    // _setpixel returns the colour that was there before, so 4 means inside the viewport and not
    // cleared, and -1 means clipped.
    EXPECT_EQ(gfx::_setpixel(446, 10), 4);  // the drawing area is the viewport again
    EXPECT_EQ(gfx::_setpixel(451, 10), -1);
}

// The upper rows 3 to 7 are blanked from column 69 on, which spares columns 58 to 68 for the
// hexagon; the rows below are blanked across the full width. Columns 57 and 80 are checked as the
// neighbours that must stay untouched.
TEST_F(ScreenTest, PanelBlanksLeaveTheHexagonCells) {
    paintScreen(4);
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    clearFeldausgabeBildschirm();
    // Window rows 1 ... 11 are screen rows 2 ... 12, columns 1 ... 22 screen columns 58 ... 79.
    for (int col = 57; col <= 80; ++col) {
        EXPECT_TRUE(cellIs(2, col, 4)) << "row 1 untouched, column " << col;
        for (int row = 3; row <= 7; ++row)
            EXPECT_TRUE(cellIs(row, col, col >= 69 && col <= 79 ? 0 : 4)) << row << "/" << col;
        for (int row = 8; row <= 11; ++row)
            EXPECT_TRUE(cellIs(row, col, col >= 58 && col <= 79 ? 0 : 4)) << row << "/" << col;
        EXPECT_TRUE(cellIs(12, col, col >= 58 && col <= 79 ? 0 : 4)) << "row 12/" << col;
        EXPECT_TRUE(cellIs(13, col, 4)) << "below the panel, column " << col;
    }
}

TEST_F(ScreenTest, MessagesAreCutAtTheRightEdge) {
    paintScreen(4);
    SchreibMessage("Brueckenende deaktiviert", 15);
    // Columns 58 to 79 hold 22 of the 24 characters. The rest must neither spill into column 80
    // nor wrap to row 15, where the next message goes.
    EXPECT_TRUE(rowShows(14, 58, "Brueckenende deaktivie", 15));
    EXPECT_TRUE(cellIs(14, 80, 4));
    EXPECT_TRUE(cellIs(15, 58, 4));
    SchreibMessage("Tunnelende aktiviert", 15);
    EXPECT_TRUE(rowShows(15, 58, "Tunnelende aktiviert", 15));
}

// Messages occupy screen rows 14 to 17. Once these are full, each further one-line message moves
// the others up by one and is written on row 17, while row 18 stays black.
TEST_F(ScreenTest, FifthMessageScrollsTheFirstOut) {
    for (int i = 1; i <= 4; ++i) SchreibMessage(("Nachricht " + std::to_string(i)).c_str(), 15);
    for (int i = 1; i <= 4; ++i)
        EXPECT_TRUE(rowShows(13 + i, 58, "Nachricht " + std::to_string(i), 15));
    EXPECT_TRUE(cellIs(18, 58, 0));
    SchreibMessage("Nachricht 5", 15);
    for (int i = 2; i <= 5; ++i)
        EXPECT_TRUE(rowShows(12 + i, 58, "Nachricht " + std::to_string(i), 15));
    EXPECT_TRUE(cellIs(18, 58, 0));
    SchreibMessage("Nachricht 6", 15);  // the position stays on the last row
    EXPECT_TRUE(rowShows(14, 58, "Nachricht 3", 15));
    EXPECT_TRUE(rowShows(17, 58, "Nachricht 6", 15));
}

TEST_F(ScreenTest, TwoLineMessageTakesTwoRowsInItsColour) {
    SchreibMessage("angrenzendes GF nicht\nauf dem Bildschirm!", 12);
    EXPECT_TRUE(rowShows(14, 58, "angrenzendes GF nicht", 12));
    EXPECT_TRUE(rowShows(15, 58, "auf dem Bildschirm!", 12));
    // The next message must start below both lines, on row 16, so the position advances by rows
    // and not by calls.
    SchreibMessage("weiter", 15);
    EXPECT_TRUE(rowShows(16, 58, "weiter", 15));
}

// The caller gets its text window back but not its text colour: 10 was set before the message, and
// 12 remains.
TEST_F(ScreenTest, MessageRestoresTheTextWindowButKeepsItsColour) {
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    gfx::_settextcolor(10);
    SchreibMessage("Speichern fertig", 12);
    EXPECT_EQ(
        std::memcmp(&derAktuelleTextAusschnitt, &TextFeldausgabeBildschirm, sizeof(TextAusschnitt)),
        0);
    EXPECT_EQ(gfx::_gettextcolor(), 12);
    // The output lands on screen row 2, column 58, the first cell of the restored window.
    gfx::_outtext("Gel\xE4nde");
    EXPECT_TRUE(rowShows(2, 58, "Gel\xE4nde", 12));
    // Text written elsewhere does not move the message position.
    SchreibMessage("zweite", 15);
    EXPECT_TRUE(rowShows(15, 58, "zweite", 15));
}

// The three messages take 1 + 2 + 1 rows, which fills the message area exactly without scrolling
// and shows both message colours.
TEST_F(ScreenTest, FramedScreenSnapshot) {
    SetzeTextAusschnitt(TextFeldausgabeBildschirm);
    MacheRahmen(FeldausgabeBildschirm, 0);
    MacheRahmen(MittelBildschirm, 0);
    MacheRahmen(UntenBildschirm, 0);
    SetzeAusschnitt(ZeichenBildschirm, 0);
    SchreibMessage("Brueckenende deaktiviert", 15);
    SchreibMessage("angrenzendes GF nicht\nauf dem Bildschirm!", 15);
    SchreibMessage("Aenderungen speichern?", 12);
    EXPECT_TRUE(matchesFixture("screen_layout"));
}

}  // namespace
