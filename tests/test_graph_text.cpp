// Text cells, the text window, cutting, wrapping and scrolling.
#include <gtest/gtest.h>

#include <string>

#include "font8x16.h"
#include "graph.h"

using namespace gfx;

namespace {

// True when cell (row, col) (absolute, from 1) shows code in fg on bg.
::testing::AssertionResult cellShows(int row, int col, unsigned char code, int fg, int bg) {
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            const int want = (kFont8x16[code][dy] & (0x80 >> dx)) ? fg : bg;
            const int got = screenPixel((col - 1) * 8 + dx, (row - 1) * 16 + dy);
            if (got != want) {
                return ::testing::AssertionFailure()
                       << "cell " << row << "," << col << " pixel " << dx << "," << dy << ": "
                       << got << " instead of " << want << " for code " << int(code);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The cells of an absolute row from col on show text (then blanks up to last).
::testing::AssertionResult rowShows(int row, int col, int last, const std::string& text,
                                    int fg = 15, int bg = 0) {
    for (int c = col; c <= last; ++c) {
        const size_t i = static_cast<size_t>(c - col);
        const unsigned char code = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
        auto r = cellShows(row, c, code, fg, bg);
        if (!r) return r << " (row should read \"" << text << "\")";
    }
    return ::testing::AssertionSuccess();
}

bool untouched(int row, int col) {
    for (int dy = 0; dy < 16; ++dy) {
        for (int dx = 0; dx < 8; ++dx) {
            if (screenPixel((col - 1) * 8 + dx, (row - 1) * 16 + dy) != 9) return false;
        }
    }
    return true;
}

class GraphText : public ::testing::Test {
protected:
    void SetUp() override {
        resetSurface();
        // A blue screen shows which cells the text touched.
        _setcolor(9);
        _rectangle(kFill, 0, 0, 639, 479);
    }
    void TearDown() override { resetSurface(); }
};

TEST_F(GraphText, CellsAreOpaqueAndPositionsRelativeToTheWindow) {
    _settextwindow(3, 10, 6, 20);
    EXPECT_EQ(_settextcolor(14), 15);
    EXPECT_EQ(_gettextcolor(), 14);
    _setbkcolor(1);
    const _rccoord previous = _settextposition(2, 3);
    EXPECT_EQ(previous.row, 1);
    EXPECT_EQ(previous.col, 1);
    _outtext("Ab");
    EXPECT_TRUE(cellShows(4, 12, 'A', 14, 1));
    EXPECT_TRUE(cellShows(4, 13, 'b', 14, 1));
    EXPECT_TRUE(untouched(4, 11));
    EXPECT_TRUE(untouched(4, 14));
    EXPECT_EQ(_gettextposition().row, 2);
    EXPECT_EQ(_gettextposition().col, 5);
    _outtext("\nc");
    EXPECT_TRUE(cellShows(5, 10, 'c', 14, 1));
    EXPECT_EQ(_gettextposition().col, 2);

    // Positions beyond the window are held at its edge; a new window starts at (1, 1).
    _settextposition(9, 99);
    EXPECT_EQ(_gettextposition().row, 4);
    EXPECT_EQ(_gettextposition().col, 11);
    _settextwindow(20, 1, 21, 80);
    EXPECT_EQ(_gettextposition().row, 1);
    EXPECT_EQ(_gettextposition().col, 1);
}

TEST_F(GraphText, TextIgnoresTheViewport) {
    _setviewport(300, 300, 310, 310);
    _settextposition(1, 1);
    _outtext("X");
    EXPECT_TRUE(cellShows(1, 1, 'X', 15, 0));
}

TEST_F(GraphText, WithoutWrappingALineIsCutAtTheWindowEdge) {
    _wrapon(0);
    _settextwindow(14, 58, 18, 79);
    _outtext("Brueckenende deaktiviert");
    EXPECT_TRUE(rowShows(14, 58, 79, "Brueckenende deaktivie"));
    EXPECT_TRUE(untouched(14, 80));
    EXPECT_TRUE(untouched(15, 58));
    EXPECT_EQ(_gettextposition().row, 1);
    EXPECT_EQ(_gettextposition().col, 22);
    // The rest of the line stays dropped across calls, up to the line end.
    _outtext("xyz\nok");
    EXPECT_TRUE(rowShows(14, 58, 79, "Brueckenende deaktivie"));
    EXPECT_TRUE(cellShows(15, 58, 'o', 15, 0));
    EXPECT_TRUE(cellShows(15, 59, 'k', 15, 0));
    // A line of exactly the window's width ends on the next row, not two down.
    _settextposition(3, 1);
    _outtext("1234567890123456789012\n");
    EXPECT_EQ(_gettextposition().row, 4);
    EXPECT_EQ(_gettextposition().col, 1);
}

TEST_F(GraphText, WithWrappingTheLineContinuesOnTheNextRow) {
    _settextwindow(2, 5, 4, 8);
    _outtext("abcdefghij");
    EXPECT_TRUE(rowShows(2, 5, 8, "abcd"));
    EXPECT_TRUE(rowShows(3, 5, 8, "efgh"));
    EXPECT_TRUE(rowShows(4, 5, 6, "ij"));
    EXPECT_TRUE(untouched(4, 7));
    // Wrapping past the last row scrolls.
    _outtext("klmnop");
    EXPECT_TRUE(rowShows(2, 5, 8, "efgh"));
    EXPECT_TRUE(rowShows(3, 5, 8, "ijkl"));
    EXPECT_TRUE(rowShows(4, 5, 8, "mnop"));
}

TEST_F(GraphText, FifthMessageScrollsTheFirstOut) {
    _wrapon(0);
    _settextwindow(14, 58, 18, 79);
    const char* messages[] = {"eins", "zwei", "drei", "vier"};
    for (const char* m : messages) {
        _outtext(m);
        _outtext("\n");
    }
    EXPECT_TRUE(rowShows(14, 58, 61, "eins"));
    EXPECT_EQ(_gettextposition().row, 5);
    _outtext("f\xFCnf\n");
    EXPECT_EQ(_gettextposition().row, 5);
    EXPECT_EQ(_gettextposition().col, 1);
    EXPECT_TRUE(rowShows(14, 58, 61, "zwei"));
    EXPECT_TRUE(rowShows(15, 58, 61, "drei"));
    EXPECT_TRUE(rowShows(16, 58, 61, "vier"));
    EXPECT_TRUE(rowShows(17, 58, 61, "f\xFCnf"));
    EXPECT_TRUE(untouched(14, 62));  // scrolled along with the text
    EXPECT_TRUE(rowShows(18, 58, 79, "", 15, 0));  // the new last row is cleared
    // Nothing outside the window moved.
    for (int row : {13, 14, 18, 19}) {
        EXPECT_TRUE(untouched(row, 57)) << row;
        EXPECT_TRUE(untouched(row, 80)) << row;
    }
    for (int col = 57; col <= 80; ++col) EXPECT_TRUE(untouched(19, col)) << col;

    // An embedded line break takes two rows.
    _outtext("angrenzendes GF nicht\nauf dem Bildschirm!\n");
    EXPECT_TRUE(rowShows(16, 58, 78, "angrenzendes GF nicht"));
    EXPECT_TRUE(rowShows(17, 58, 76, "auf dem Bildschirm!"));
}

TEST_F(GraphText, FontHasEveryLatin1Character) {
    for (int code = 0x21; code <= 0xFF; ++code) {
        if (code >= 0x7F && code <= 0xA0) continue;
        int bits = 0;
        for (int row = 0; row < 16; ++row) bits |= kFont8x16[code][row];
        EXPECT_NE(bits, 0) << "code " << code;
    }
    for (int row = 0; row < 16; ++row) EXPECT_EQ(kFont8x16[' '][row], 0);
    // Umlauts and sharp s differ from their base letters.
    for (auto [umlaut, base] : {std::pair{0xE4, 'a'}, {0xF6, 'o'}, {0xFC, 'u'}, {0xC4, 'A'}, {0xDF, 'B'}}) {
        EXPECT_NE(std::string(reinterpret_cast<const char*>(kFont8x16[umlaut]), 16),
                  std::string(reinterpret_cast<const char*>(kFont8x16[static_cast<int>(base)]), 16));
    }
}

TEST_F(GraphText, ClearingTheTextWindowHomesThePosition) {
    _settextwindow(5, 5, 6, 10);
    _setbkcolor(2);
    _outtext("abc");
    _clearscreen(kClearTextWindow);
    EXPECT_EQ(_gettextposition().col, 1);
    for (int col = 5; col <= 10; ++col) EXPECT_TRUE(cellShows(5, col, ' ', 15, 2));
    EXPECT_TRUE(untouched(5, 11));
    EXPECT_TRUE(untouched(7, 5));
}

}  // namespace
