// The list of loaded big fields: lookup, change state, saving, drawing, dump.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "gftab.h"
#include "graph.h"
#include "screen.h"
#include "support_tempdir.h"

namespace {

// The members are built before SetUp and destroyed after TearDown. So the temporary folder is
// there when the table is opened, and the table is closed while the list still exists. The list,
// declared last, goes before the folder.
class Liste : public ::testing::Test {
protected:
    void SetUp() override
    {
        neuerBildschirm();
        init_GFTab();
    }
    void TearDown() override { close_GFTab(); }
    static void neuerBildschirm()
    {
        gfx::resetSurface();
        resetScreenState();
    }
    GrossFeld* neu(short X, short Y, short x = 225, short y = 240)
    {
        GrossFeld* g = new GrossFeld(72.0, x, y, GFPos{X, Y});
        // The big field is handed to the list and no test deletes it. The returned pointer is only
        // for looking at it.
        liste.Eintragen(g);
        return g;
    }
    static std::vector<uint8_t> bild()
    {
        // The pixels are copied, so a picture taken now does not change when something is drawn
        // later.
        return std::vector<uint8_t>(gfx::framebuffer(),
                                    gfx::framebuffer() + gfx::kWidth * gfx::kHeight);
    }
    // The screen as it is after only these messages, from a fresh screen.
    static std::vector<uint8_t> bildMitMeldung(const char* text)
    {
        // This wipes the screen, so a test has to take its own picture with bild() before it asks
        // for the one to compare with.
        neuerBildschirm();
        SchreibMessage(text, 15);
        return bild();
    }
    static bool gibtEs(const char* name)
    {
        struct stat st;
        // Folders count as existing too, not just files.
        return stat(name, &st) == 0;
    }
    ScopedTempDir dir;
    GFeldListe liste;
};

TEST_F(Liste, EmptyListFindsNothingSavesNothingAndDumpsOnlyTheHeader)
{
    EXPECT_EQ(liste.Suchen(GFPos{10, 10}), nullptr);
    EXPECT_EQ(liste.Suchen(10, 10), nullptr);
    EXPECT_EQ(liste.geaendert(), 0);
    EXPECT_EQ(liste.GibZustaendig(_xycoord{225, 240}), nullptr);
    // An empty list has nothing that can fail, so the save reports 1 and shows the message of
    // success.
    EXPECT_EQ(liste.Speichern(), 1);
    const std::vector<uint8_t> nachher = bild();
    EXPECT_EQ(nachher, bildMitMeldung("Felder erfolgreich \ngespeichert!"));
    std::ostringstream dump;
    dump << liste;
    EXPECT_EQ(dump.str(), "Ausgabe Klasse GFeldList: \n");
}

TEST_F(Liste, SuchenReturnsTheLaterOfTwoEqualPositions)
{
    neu(10, 10);
    GrossFeld* zweites = neu(10, 10, 100, 100);
    // A third big field stands behind the pair, so simply returning the last entry would not pass.
    neu(11, 10);
    EXPECT_EQ(liste.Suchen(GFPos{10, 10}), zweites);
    EXPECT_EQ(liste.Suchen(10, 10), zweites);
}

TEST_F(Liste, DumpHasOneLinePerBigFieldInListOrder)
{
    neu(10, 10);
    GrossFeld* g = neu(-3, 12, -100, 50);
    // Only the second entry gets the flag, so the dump must show F: 0 for a new big field and F: 1
    // here.
    g->SetdasFlag(1);
    std::ostringstream dump;
    dump << liste;
    EXPECT_EQ(dump.str(),
              "Ausgabe Klasse GFeldList: \n"
              "\tEintrag Nr. 0\tArrayPos: 10/10\tPos: 225/240\tF: 0\n"
              "\tEintrag Nr. 1\tArrayPos: -3/12\tPos: -100/50\tF: 1\n");
}

TEST_F(Liste, GeaendertAndSpeichernWithoutChangesWriteNoFile)
{
    neu(10, 10);
    neu(11, 10);
    EXPECT_EQ(liste.geaendert(), 0);
    // Unchanged big fields are skipped without an error: no file appears, yet the result and the
    // message are those of a successful save.
    EXPECT_EQ(liste.Speichern(), 1);
    EXPECT_FALSE(gibtEs("10_10.WDW"));
    EXPECT_FALSE(gibtEs("11_10.WDW"));
    const std::vector<uint8_t> nachher = bild();
    EXPECT_EQ(nachher, bildMitMeldung("Felder erfolgreich \ngespeichert!"));
}

TEST_F(Liste, SpeichernStopsAtTheFirstBigFieldThatCannotBeWritten)
{
    GrossFeld* g[3] = {neu(1, 1), neu(2, 2), neu(3, 3)};
    // All three need a change, since an unchanged big field would not be written and the folder in
    // the way of the second would go unnoticed.
    for (GrossFeld* f : g) f->GibKleinfeld(5)->setGelaendeart(Wald);
    ASSERT_EQ(liste.geaendert(), 1);
    // A directory where the second file belongs: it can never be replaced.
    ASSERT_EQ(mkdir("2_2.WDW", 0755), 0);
    EXPECT_EQ(liste.Speichern(), 0);
    const std::vector<uint8_t> nachher = bild();
    std::string erste = readFile("1_1.WDW");
    EXPECT_EQ(std::count(erste.begin(), erste.end(), '\n'), 48);
    EXPECT_FALSE(gibtEs("3_3.WDW"));
    // What was saved before the failure stays saved. Only the first big field is clean again, and
    // the other two keep their changes for a later attempt.
    EXPECT_EQ(g[0]->geaendert(), 0);
    EXPECT_EQ(g[1]->geaendert(), 1);
    EXPECT_EQ(g[2]->geaendert(), 1);
    EXPECT_EQ(liste.geaendert(), 1);
    // The failing big field's own message, then the map's.
    neuerBildschirm();
    // The second big field is still changed and the folder is still there, so this call fails in
    // the same way and paints the same message again. Together with the next line it rebuilds the
    // screen that Speichern left.
    EXPECT_EQ(g[1]->WriteFile(), -1);
    SchreibMessage("Fehler beim Speichern!", 15);
    EXPECT_EQ(nachher, bild());
}

TEST_F(Liste, DrawPaintsAllInteriorsBeforeAnyOutline)
{
    GrossFeld* M = neu(10, 10);
    // This brings in the neighbours, whose small fields meet those of M along the edge tested
    // below.
    liste.TesteNachbarn(M);
    neuerBildschirm();
    // drawFlag(0) paints just the big fields with flag 0, so every flag is cleared first to
    // include all of them.
    liste.SetAllFlags(0);
    liste.drawFlag(0);  // interiors only
    // Upper left corner of small field 1 on the start big field's top edge.
    EXPECT_EQ(gfx::screenPixel(207, 176), 15);
    liste.draw();
    // The pixel turns from 15 to 12 because the outline comes after the interiors. If each big
    // field were finished in turn, the interior of a neighbour could cover an outline already
    // drawn on the shared edge.
    EXPECT_EQ(gfx::screenPixel(207, 176), 12);
    EXPECT_EQ(gfx::screenPixel(189, 176), 12);
}

TEST_F(Liste, DrawFlagDrawsOnlyBigFieldsWithThatFlag)
{
    GrossFeld* alt = neu(10, 10);
    liste.SetAllFlags(1);
    // This one is entered after SetAllFlags(1) and keeps the 0 a new big field starts with, so
    // drawFlag(0) must paint it and leave the older one black.
    GrossFeld* neues = neu(10, 9, 225, 100);
    liste.drawFlag(0);
    EXPECT_EQ(gfx::screenPixel(alt->GibKleinfeld(0)->GetXYCoord(0).xcoord,
                               alt->GibKleinfeld(0)->GetXYCoord(0).ycoord),
              0);
    EXPECT_EQ(gfx::screenPixel(neues->GibKleinfeld(0)->GetXYCoord(0).xcoord,
                               neues->GibKleinfeld(0)->GetXYCoord(0).ycoord),
              15);
}

TEST_F(Liste, BigFieldPartlyOutsideTheDrawingAreaIsNotDrawn)
{
    GrossFeld* g = neu(10, 10, 420, 240);  // crosses x = 450
    liste.draw();
    liste.drawBorder();
    const _xycoord ecke = g->GibKleinfeld(0)->GetXYCoord(0);
    // The big field is left out whole instead of being cut at the edge. Small field 0 lies about
    // 27 to the left of the centre, near x = 393, so its corner would be visible if only the part
    // beyond 450 were missing.
    EXPECT_EQ(gfx::screenPixel(ecke.xcoord, ecke.ycoord), 0);
    EXPECT_EQ(gfx::screenPixel(g->GetXYCoord(0).xcoord, g->GetXYCoord(0).ycoord), 0);
}

}  // namespace
