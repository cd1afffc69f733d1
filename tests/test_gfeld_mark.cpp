// Marking the small fields of a big field, changing the marked one, the changed state.
#include <gtest/gtest.h>

#include "GFeld.h"
#include "KFeld.h"
#include "graph.h"
#include "screen.h"
#include "support_gfeld.h"
#include "support_tracelog.h"

namespace {

class MarkierenTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetzeAusschnitt(ZeichenBildschirm, 0);
        // The outlines have to be drawn first. On an empty screen the corners are 0 too, and
        // markierteFelder would count them as marked.
        gf.draw(AusgabeBildschirm, 1);
    }
    // The top corner of field i: white in its outline, black under the mark.
    uint8_t markPixel(short i) const {
        const _xycoord oben = gf.GibKleinfeld(i)->GetXYCoord(0);
        return gfx::screenPixel(oben.xcoord, oben.ycoord);
    }
    int markierteFelder() const {
        int n = 0;
        for (short i = 0; i < 48; ++i) n += markPixel(i) == 0;
        return n;
    }

    // Members are built in this order and destroyed in reverse, so the surroundings exist for the
    // whole life of gf. Swapping the two lines would break that.
    GFeldUmgebung umgebung;
    GrossFeld gf{72, 225, 240, {10, 10}};
};

TEST_F(MarkierenTest, MarkMovesBetweenSmallFieldsAndStaysOnAMiss) {
    ASSERT_EQ(markierteFelder(), 0);
    // The result is the index of the small field that was hit, here 25 for the very point the big
    // field was built with.
    EXPECT_EQ(gf.Markieren({225, 240}), 25);
    EXPECT_EQ(gf.GibistMarkiert(), 25);
    EXPECT_EQ(gf.GibMarkiertesKleinfeld(), gf.GibKleinfeld(25));
    EXPECT_EQ(markPixel(25), 0);

    EXPECT_EQ(gf.Markieren({225, 240}), 25);  // the same point again
    EXPECT_EQ(markierteFelder(), 1);

    // The -1 describes this click only. The earlier mark stays stored and painted, so the current
    // mark has to be asked from GibistMarkiert.
    EXPECT_EQ(gf.Markieren({10, 10}), -1);  // outside every small field
    EXPECT_EQ(gf.GibistMarkiert(), 25);
    EXPECT_EQ(markPixel(25), 0);

    EXPECT_EQ(gf.Markieren({198, 181}), 0);
    EXPECT_EQ(markPixel(0), 0);
    EXPECT_NE(markPixel(25), 0) << "the old mark is repainted";
    EXPECT_EQ(markierteFelder(), 1);

    gf.Entmarkieren();
    EXPECT_EQ(gf.GibistMarkiert(), -1);
    EXPECT_EQ(gf.GibMarkiertesKleinfeld(), nullptr);
    EXPECT_EQ(markierteFelder(), 0);
    gf.Entmarkieren();  // nothing marked: nothing happens
    EXPECT_EQ(gf.GibistMarkiert(), -1);
}

TEST_F(MarkierenTest, SetMarkiertStoresWithoutDrawing) {
    // The index is stored, but the screen stays as it was until something draws the mark.
    gf.setMarkiert(7);
    EXPECT_EQ(gf.GibMarkiertesKleinfeld(), gf.GibKleinfeld(7));
    EXPECT_EQ(markierteFelder(), 0);
}

TEST_F(MarkierenTest, ChangesReachOnlyTheMarkedSmallField) {
    // With nothing marked each of the three forms is ignored, and no small field counts as
    // changed.
    gf.AenderMarkiertes(Wald);  // nothing marked yet
    gf.AenderMarkiertes(Burg);
    gf.AenderMarkiertes(static_cast<unsigned short>(5), static_cast<unsigned short>(1));
    EXPECT_EQ(gf.geaendert(), 0);

    gf.setMarkiert(7);
    gf.GibKleinfeld(7)->setKanal(2);
    gf.GibKleinfeld(7)->setWall(8);
    gf.GibKleinfeld(7)->setFluss(0x3A);
    // The setters above have marked the field as changed. Without this reset the next check of
    // geaendert() could not show that AenderMarkiertes did it.
    gf.GibKleinfeld(7)->setGeaendert(0);

    gf.AenderMarkiertes(Wald);
    EXPECT_EQ(gf.geaendert(), 1);
    gf.AenderMarkiertes(Burg);
    gf.AenderMarkiertes(static_cast<unsigned short>(5), static_cast<unsigned short>(1));
    const KleinFeld* kf = gf.GibKleinfeld(7);
    EXPECT_EQ(kf->getGelaendeart(), Wald);
    EXPECT_EQ(kf->getBauwerksart(), Burg);
    // The field held 0x3A before. Merging the bits would give 0x3A | 5 = 0x3F, so the 5 proves a
    // plain replacement.
    EXPECT_EQ(kf->getFluss(), 5) << "the whole bitfield is replaced";
    EXPECT_EQ(kf->getKanal(), 2);
    EXPECT_EQ(kf->getWall(), 8);
    // The second argument chooses the edge value: 1 is Fluss, 2 is Kanal and 3 is Wall. Each call
    // leaves the other two alone.
    gf.AenderMarkiertes(static_cast<unsigned short>(9), static_cast<unsigned short>(2));
    gf.AenderMarkiertes(static_cast<unsigned short>(17), static_cast<unsigned short>(3));
    EXPECT_EQ(kf->getKanal(), 9);
    EXPECT_EQ(kf->getWall(), 17);
    for (short i = 0; i < 48; ++i) {
        if (i == 7) continue;
        EXPECT_EQ(gf.GibKleinfeld(i)->getGeaendert(), 0) << i;
        EXPECT_EQ(gf.GibKleinfeld(i)->getGelaendeart(), undef) << i;
    }
}

TEST_F(MarkierenTest, UnknownEdgeKindChangesNothingAndIsRecorded) {
    gf.setMarkiert(7);
    // 4 lies just behind the known kinds 1 to 3. The value is dropped and only the log tells of
    // it.
    gf.AenderMarkiertes(static_cast<unsigned short>(1), static_cast<unsigned short>(4));
    EXPECT_EQ(gf.geaendert(), 0);
    EXPECT_EQ(gf.GibKleinfeld(7)->getFluss(), 0);
    const auto records = errRecords();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().methode, "AenderMarkiertes");
    EXPECT_EQ(records.back().text, "undefined case");
}

TEST_F(MarkierenTest, GeaendertAsksEverySmallField) {
    EXPECT_EQ(gf.geaendert(), 0);
    // Small field 47 is the last one, so a loop that stopped early would miss this change.
    gf.GibKleinfeld(47)->setStrasse(1);
    EXPECT_EQ(gf.geaendert(), 1);
    gf.GibKleinfeld(47)->setGeaendert(0);
    EXPECT_EQ(gf.geaendert(), 0);
    // The flag is separate from the changed state, and setting it must not cause a save.
    gf.SetdasFlag(1);
    EXPECT_EQ(gf.GibdasFlag(), 1);
    EXPECT_EQ(gf.geaendert(), 0);
}

}  // namespace
