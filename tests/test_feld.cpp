/*
 * Checks Feld, a hexagonal field kept as a centre, a size and six corner points, first by its
 * numbers and then by the pixels it draws. The first row of kEckFaelle, size 72 at 225/240, is the
 * reference to which many tests return. Zoom, newPos and Verschieben recompute the corners, Move
 * shifts them and the setters leave them stale. Pixel tests need the video mode that FeldZeichnen
 * sets, and the report test needs the trace stream of FeldDump. The overflow test runs in child
 * processes, because the tested code ends the process.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "Feld.h"
#include "basis.h"
#include "graph.h"
#include "support_tempdir.h"
#include "trace.h"

namespace {

struct Punkt {
    short x;
    short y;
};

// Takes a reference to an array of exactly six, so a table of another length does not compile.
void expectCorners(const Feld& f, const Punkt (&erwartet)[6])
{
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(f.GetXYCoord(i).xcoord, erwartet[i].x) << "corner " << i;
        EXPECT_EQ(f.GetXYCoord(i).ycoord, erwartet[i].y) << "corner " << i;
    }
}

struct EckFall {
    const char* name;
    double size;
    short x, y;
    short halbeSeite, halbeBreite;  // XAbweichung, YAbweichung
    // Corner 0 is the top one and the rest follow clockwise on the screen, where y grows
    // downwards. For size 72 at 225/240, corner 0 is at y = 240 - 72 = 168 and corner 1 at (225 +
    // 62, 240 - 36) = (287, 204).
    Punkt ecken[6];
};

// 4.5 is cut and 7.79 raised: the rounding threshold is 5/9, not one half.
const EckFall kEckFaelle[] = {
    {"size72", 72.0, 225, 240, 36, 62,
     {{225, 168}, {287, 204}, {287, 276}, {225, 312}, {163, 276}, {163, 204}}},
    {"size9", 9.0, 0, 0, 4, 8, {{0, -9}, {8, -4}, {8, 4}, {0, 9}, {-8, 4}, {-8, -4}}},
    // sin 60 * 10 = 8.66 rounds up, 11 * 0.866 = 9.53 and 5.5 are cut.
    {"size10", 10.0, 50, 50, 5, 9, {{50, 40}, {59, 45}, {59, 55}, {50, 60}, {41, 55}, {41, 45}}},
    {"size11", 11.0, 50, 50, 5, 9, {{50, 39}, {59, 45}, {59, 55}, {50, 61}, {41, 55}, {41, 45}}},
    {"size0", 0.0, 7, -3, 0, 0, {{7, -3}, {7, -3}, {7, -3}, {7, -3}, {7, -3}, {7, -3}}},
};

TEST(FeldGeometrie, CornersAndOffsetsFollowTheSystemRounding)
{
    for (const EckFall& c : kEckFaelle) {
        SCOPED_TRACE(c.name);
        Feld f(c.size, c.x, c.y);
        expectCorners(f, c.ecken);
        // Starting values that no row expects, so an output left unset is noticed.
        short xab = -1, yab = -1;
        double seite = -1.0;
        f.BerechneAbweichungen(xab, yab, seite);
        EXPECT_EQ(xab, c.halbeSeite);
        EXPECT_EQ(yab, c.halbeBreite);
        EXPECT_EQ(seite, c.size);

        Feld g;
        g.newPos(c.size, c.x, c.y);
        expectCorners(g, c.ecken);
    }
}

TEST(FeldGeometrie, RoundingThatFeedsTheCorners)
{
    EXPECT_EQ(toShort(4.5), 4);
    EXPECT_EQ(toShort(std::sin(BasiswinkelRad) * 9.0), 8);
    EXPECT_EQ(toShort(std::sin(BasiswinkelRad) * 72.0), 62);
    EXPECT_EQ(toShort(5.5), 5);
    // The value is 9.526: rounding at one half would give 10, but the fraction is below 5/9 and is
    // cut.
    EXPECT_EQ(toShort(std::sin(BasiswinkelRad) * 11.0), 9);
    EXPECT_EQ(BasiswinkelRad, 1.047197551);
}

TEST(FeldGeometrie, CoordinatesWrapIn16Bits)
{
    Feld f(72.0, 32767, -32768);
    // 32767 + 62 = 32829 does not fit and becomes -32707; in the next check -32840 becomes 32696.
    EXPECT_EQ(f.GetXYCoord(1).xcoord, static_cast<short>(32767 + 62));
    EXPECT_EQ(f.GetXYCoord(0).ycoord, static_cast<short>(-32768 - 72));
}

TEST(FeldGeometrie, HitTestIsTheCircleOfRadiusSize)
{
    Feld f(72.0, 225, 240);
    // The point is exactly 72 from the centre and still counts as a hit, although the hexagon's
    // right edge is already at x = 287. One pixel further is a miss.
    EXPECT_EQ(f.istEnthalten({297, 240}), 1);
    EXPECT_EQ(f.istEnthalten({298, 240}), -1);
    EXPECT_EQ(f.istEnthalten({225, 168}), 1);
    Feld k(5.0, 0, 0);
    EXPECT_EQ(k.istEnthalten({3, 4}), 1);
    EXPECT_EQ(k.istEnthalten({-4, -4}), -1);
    EXPECT_DOUBLE_EQ(k.BerechneAbstand({-3, -4}), 5.0);
    Feld punkt(0.0, 10, 10);
    EXPECT_EQ(punkt.istEnthalten({10, 10}), 1);
    EXPECT_EQ(punkt.istEnthalten({10, 11}), -1);
}

TEST(FeldGeometrie, VisibleOnlyStrictlyInside)
{
    Feld f(72.0, 225, 240);  // x 163..287, y 168..312
    // The window reaches one pixel beyond the field on all four sides. The calls after it move one
    // side at a time onto the field's own edge, which is enough to make it invisible.
    EXPECT_EQ(f.isVisible({{162, 167}, {288, 313}}), 1);
    EXPECT_EQ(f.isVisible({{163, 167}, {288, 313}}), 0);
    EXPECT_EQ(f.isVisible({{162, 168}, {288, 313}}), 0);
    EXPECT_EQ(f.isVisible({{162, 167}, {287, 313}}), 0);
    EXPECT_EQ(f.isVisible({{162, 167}, {288, 312}}), 0);
}

TEST(FeldGeometrie, ZoomMultipliesAndDropsTheSign)
{
    Feld a(36.0, 225, 240), b(36.0, 225, 240);
    a.Zoom(2.0);
    b.Zoom(-2.0);
    EXPECT_EQ(a.GibSize(), 72.0);
    EXPECT_EQ(b.GibSize(), 72.0);
    EXPECT_EQ(a == b, 0);
    expectCorners(b, kEckFaelle[0].ecken);
    a.Zoom(0.125);
    EXPECT_EQ(a.GibSize(), 9.0);
}

TEST(FeldGeometrie, ZoomKoordinatenLeavesTheFieldAlone)
{
    Feld f(72.0, 225, 240);
    Koordinaten k;
    f.ZoomKoordinaten(k, 1.0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(k[i].xcoord, f.GetXYCoord(i).xcoord);
        EXPECT_EQ(k[i].ycoord, f.GetXYCoord(i).ycoord);
    }
    f.ZoomKoordinaten(k, 0.125);
    // Size 72 * 0.125 = 9, so these are the corners of the size9 row moved to 225/240: (8, -4)
    // becomes (233, 236).
    const Punkt klein[6] = {{225, 231}, {233, 236}, {233, 244}, {225, 249}, {217, 244}, {217, 236}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(k[i].xcoord, klein[i].x);
        EXPECT_EQ(k[i].ycoord, klein[i].y);
    }
    EXPECT_EQ(f.GibSize(), 72.0);
    expectCorners(f, kEckFaelle[0].ecken);
}

TEST(FeldGeometrie, ZoomWabeShrinksEveryCornerInwards)
{
    Feld f(72.0, 225, 240);
    Koordinaten k;
    f.ZoomKoordinaten(k, 1.0);
    f.ZoomWabe(3, k);
    // The top and bottom corners move by 3 in y only, from 168 to 171 and from 312 to 309. The
    // side corners move by 3 in x only, so 287 becomes 284 while 204 stays.
    const Punkt erwartet[6] = {{225, 171}, {284, 204}, {284, 276}, {225, 309}, {166, 276}, {166, 204}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(k[i].xcoord, erwartet[i].x);
        EXPECT_EQ(k[i].ycoord, erwartet[i].y);
    }
}

TEST(FeldGeometrie, VerschiebenKeepsTheSizeUnlessPositive)
{
    Feld f(9.0, 0, 0);
    f.Verschieben(225, 240, 0);
    EXPECT_EQ(f.GibSize(), 9.0);
    f.Verschieben(225, 240, -5);
    EXPECT_EQ(f.GibSize(), 9.0);
    // The centre has moved although the size was kept: 240 - 9 = 231.
    EXPECT_EQ(f.GetXYCoord(0).ycoord, 231);
    f.Verschieben(225, 240, 72);
    expectCorners(f, kEckFaelle[0].ecken);
}

TEST(FeldGeometrie, MoveShiftsWithoutRecomputing)
{
    Feld f(72.0, 225, 240);
    f.Move(3, -2);
    EXPECT_EQ(f.GibXpos(), 228);
    EXPECT_EQ(f.GibYpos(), 238);
    EXPECT_EQ(f.GetXYCoord(2).xcoord, 290);
    EXPECT_EQ(f.GetXYCoord(2).ycoord, 274);
    Feld g(f);
    // Zooming by 1 recomputes the corners from centre and size. That they match the shifted ones
    // shows that Move keeps centre and corners in step.
    g.Zoom(1.0);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(g.GetXYCoord(i).xcoord, f.GetXYCoord(i).xcoord);
        EXPECT_EQ(g.GetXYCoord(i).ycoord, f.GetXYCoord(i).ycoord);
    }
    f.Move(-3, 2);
    expectCorners(f, kEckFaelle[0].ecken);
}

TEST(FeldGeometrie, SettersStoreOnly)
{
    Feld f(72.0, 225, 240);
    f.SetXpos(10);
    f.SetYpos(20);
    f.SetSize(9.0);
    EXPECT_EQ(f.GibXpos(), 10);
    EXPECT_EQ(f.GibYpos(), 20);
    EXPECT_EQ(f.GibSize(), 9.0);
    // The corners still belong to the old centre and size; they change only with the next
    // recomputation.
    expectCorners(f, kEckFaelle[0].ecken);
}

TEST(FeldGeometrie, AssignmentAndComparison)
{
    Feld a(72.0, 225, 240);
    Feld b;
    // The comparison returns 0 for equal and 1 for different, the reverse of the usual meaning of
    // ==.
    EXPECT_EQ(a == a, 0);
    EXPECT_EQ(a == b, 1);
    b = a;
    EXPECT_EQ(b == a, 0);
    expectCorners(b, kEckFaelle[0].ecken);
    Feld c(72.0, 225, 241);
    EXPECT_EQ(a == c, 1);
    Feld d(72.5, 225, 240);
    EXPECT_EQ(a == d, 1);
    // Self-assignment recomputes the corners from the stored values.
    a.Move(1, 1);
    a = a;
    // Move has put the centre at y = 241, so the recomputed top corner is at 241 - 72 = 169.
    EXPECT_EQ(a.GetXYCoord(0).ycoord, 169);
}

// Records which virtual operations the base class reaches.
class ZaehlFeld : public Feld {
public:
    using Feld::Feld;
    int berechnet = 0;
    int gezeichnet = 0;
    Ausschnitt letzterAusschnitt{};
    short letzteDicke = 0;
    void berechneKoordinaten() override
    {
        ++berechnet;
        // Passes the work on, so the geometry stays right while the calls are counted.
        Feld::berechneKoordinaten();
    }
    int draw(const Ausschnitt& a, const short& dicke) override
    {
        ++gezeichnet;
        letzterAusschnitt = a;
        letzteDicke = dicke;
        return 1;
    }
};

TEST(FeldGeometrie, RecomputationGoesThroughTheVirtualTable)
{
    ZaehlFeld f(72.0, 225, 240);
    EXPECT_EQ(f.berechnet, 0);  // the constructor uses the base's own
    f.newPos(9.0, 1, 1);
    f.Zoom(2.0);
    f.Verschieben(3, 3, 0);
    f = f;
    // One recomputation each for newPos, Zoom, Verschieben and the assignment.
    EXPECT_EQ(f.berechnet, 4);
    f.Entmarkieren();
    // Entmarkieren does reach the replaced draw, with thickness 1 and the window
    // ZeichenBildschirm.
    EXPECT_EQ(f.gezeichnet, 1);
    EXPECT_EQ(f.letzteDicke, 1);
    EXPECT_EQ(f.letzterAusschnitt.RechtsUnten.xcoord, ZeichenBildschirm.RechtsUnten.xcoord);
    f.Markieren();  // the base's own draw, not the replacement
    EXPECT_EQ(f.gezeichnet, 1);
}

class FeldZeichnen : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every pixel test starts on a cleared screen, so pixels nobody has drawn read as 0.
        gfx::_setvideomode(gfx::kModeVga16);
        gfx::_clearscreen(gfx::kClearScreen);
    }
    void TearDown() override { gfx::_setvideomode(gfx::kModeRestore); }
};

TEST_F(FeldZeichnen, ThickOutlineGrowsInwards)
{
    Feld f(72.0, 100, 162);  // corner 0 at (100, 90)
    gfx::_setcolor(14);
    EXPECT_EQ(f.draw(GanzerBildschirm, 5), 1);
    // Thickness 5 covers the rows 90 to 94 below the top corner at 162 - 72 = 90; nothing is added
    // outside at 89.
    for (int y = 90; y <= 94; ++y)
        EXPECT_EQ(gfx::screenPixel(100, y), 14) << y;
    EXPECT_EQ(gfx::screenPixel(100, 95), 0);
    EXPECT_EQ(gfx::screenPixel(100, 89), 0);
    EXPECT_EQ(gfx::screenPixel(162, 162), 14);  // right edge, x 162 .. 158
    EXPECT_EQ(gfx::screenPixel(158, 162), 14);
    EXPECT_EQ(gfx::screenPixel(157, 162), 0);
    EXPECT_EQ(gfx::_getcolor(), 14);
}

TEST_F(FeldZeichnen, ThinOutlineZeroThicknessAndInvisibleField)
{
    Feld f(72.0, 100, 162);
    gfx::_setcolor(15);
    EXPECT_EQ(f.draw(GanzerBildschirm, 1), 1);
    EXPECT_EQ(gfx::screenPixel(100, 90), 15);
    EXPECT_EQ(gfx::screenPixel(100, 91), 0);
    EXPECT_EQ(gfx::screenPixel(100, 162), 0);

    gfx::_clearscreen(gfx::kClearScreen);
    // Thickness 0 draws nothing but still returns 1, because the return value tells whether the
    // field is visible.
    EXPECT_EQ(f.draw(GanzerBildschirm, 0), 1);
    EXPECT_EQ(gfx::screenPixel(100, 90), 0);

    Feld rand(72.0, 100, 72);  // corner 0 on y = 0, the edge of the screen
    // The top corner at 72 - 72 = 0 touches the window's edge, which counts as not visible, so the
    // entire outline is left out and not just the part at the edge.
    EXPECT_EQ(rand.draw(GanzerBildschirm, 1), 0);
    EXPECT_EQ(gfx::screenPixel(100, 1), 0);
    EXPECT_EQ(gfx::screenPixel(100, 144), 0);
}

TEST_F(FeldZeichnen, MarkIsAFivePixelBlackBorderInside)
{
    // A white ground is needed, as the black mark could not be told from a cleared screen.
    gfx::_setcolor(15);
    gfx::_rectangle(gfx::kFill, 0, 0, 639, 479);
    Feld f(72.0, 225, 240);
    gfx::_setcolor(7);
    EXPECT_EQ(f.Markieren(), 0);
    // Markieren leaves its black as the current colour; the 7 set before is not restored. Callers
    // that go on drawing must set their own.
    EXPECT_EQ(gfx::_getcolor(), 0);
    for (int y = 168; y <= 172; ++y)
        EXPECT_EQ(gfx::screenPixel(225, y), 0) << y;
    EXPECT_EQ(gfx::screenPixel(225, 173), 15);
    EXPECT_EQ(gfx::screenPixel(225, 167), 15);

    // Beyond the drawing area nothing is drawn.
    Feld aussen(72.0, 420, 240);
    aussen.Markieren();
    // The top corner would be here, at 240 - 72 = 168. It stays white because the field, whose
    // right edge is at 420 + 62 = 482, is skipped as a whole.
    EXPECT_EQ(gfx::screenPixel(420, 168), 15);
}

class FeldDump : public ::testing::Test {
protected:
    // The member dir is built before SetUp runs, so TRACE.DAT lands in the temporary directory.
    // TearDown closes the stream before that directory is removed.
    void SetUp() override { trace = new std::ofstream("TRACE.DAT"); }
    void TearDown() override
    {
        delete trace;
        trace = nullptr;
    }
    ScopedTempDir dir;
};

TEST_F(FeldDump, FileOperationsOnlyReport)
{
    Feld f(9.0, 1, 2);
    EXPECT_EQ(f.WriteFile(nullptr), -1);
    EXPECT_EQ(f.ReadFile(nullptr), -1);
    EXPECT_EQ(f.TestFile(nullptr), -1);
    // Read while the stream is still open, so the reports must have been flushed by the code that
    // wrote them.
    EXPECT_EQ(readFile("TRACE.DAT"),
              "FEHLER: called Feld::WriteFile (FILE*)\n"
              "FEHLER: called Feld::ReadFile (FILE*)\n"
              "FEHLER: called Feld::TestFile (FILE*)\n");
}

TEST_F(FeldDump, DumpListsCentreSizeAndCorners)
{
    // With 72.5 the half is cut, giving 240 - 72 = 168 at the top, while sin 60 * 72.5 = 62.79 is
    // raised to 63, giving 288 at the right.
    Feld f(72.5, 225, 240);
    std::ostringstream adresse;
    // The dump contains the address of the corner array, which changes from run to run, so the
    // expected text takes it from the object itself.
    adresse << static_cast<const void*>(&f.GetXYCoord(0));
    std::ostringstream aus;
    EXPECT_EQ(&(aus << f), &aus);
    EXPECT_EQ(aus.str(), "Ausgabe Klasse Feld: \n"
                         "xpos:\t225\n"
                         "ypos:\t240\n"
                         "Size:\t72.5\n"
                         "Adresse Koordinaten: \t" +
                             adresse.str() +
                             "\n"
                             "dieKoordinaten[0]:\t225\t168\n"
                             "dieKoordinaten[1]:\t288\t204\n"
                             "dieKoordinaten[2]:\t288\t276\n"
                             "dieKoordinaten[3]:\t225\t312\n"
                             "dieKoordinaten[4]:\t162\t276\n"
                             "dieKoordinaten[5]:\t162\t204\n");
}

// The stop's output goes to standard output, so the child sends it to a file.
void zoomeMitAusgabeNach(const char* datei, double faktor)
{
    // O_TRUNC empties the file for each child, so after both runs it holds the output of the
    // second one only.
    int fd = open(datei, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fd, 1);
    Feld f(1.0, 5, 6);
    f.Zoom(faktor);
    // Reached only when Zoom returns, so code 0 means that the size was accepted.
    std::exit(0);
}

TEST(FeldUeberlauf, OffsetsBeyond16BitsStopWithCode2)
{
    ScopedTempDir dir;
    const std::string datei = dir.path() + "/stdout.txt";
    // 37836 * sin 60 is still below 32767; 37837 * sin 60 is not.
    EXPECT_EXIT(zoomeMitAusgabeNach(datei.c_str(), 37836.0), ::testing::ExitedWithCode(0),
                "Fehler Modul toShort 37836");
    EXPECT_EXIT(zoomeMitAusgabeNach(datei.c_str(), 37837.0), ::testing::ExitedWithCode(2), "");
    std::string aus = readFile(datei);
    EXPECT_EQ(aus.rfind("berechne Koordinaten: YAbweichung = 0\nAusgabe Klasse Feld: \n", 0), 0u) << aus;
    EXPECT_NE(aus.find("Size:\t37837\n"), std::string::npos) << aus;
    // The last corner is in the output, so the dump was completed before the process ended.
    EXPECT_NE(aus.find("dieKoordinaten[5]:\t"), std::string::npos) << aus;
}

}  // namespace
