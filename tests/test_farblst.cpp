/*
 * Checks FarbListe, which hands out colour numbers to realm names. Suchen both looks up and
 * enters: an unknown name is stored with the next colour, so the order of calls within a test
 * decides the results. The printed list is used to see what was really stored.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "Farblst.h"

namespace {

std::string dump(const FarbListe& liste) {
    std::ostringstream out;
    out << liste;
    return out.str();
}

TEST(FarbListe, NewListHoldsOnlyUnbekannt) {
    FarbListe liste;
    EXPECT_EQ(liste.Suchen("unbekannt"), 0);
    EXPECT_EQ(dump(liste),
              "Ausgabe Klasse FarbList: \n\tEintrag Nr. 0\tdieFarbe: 0\tdasReich: unbekannt\n");
}

TEST(FarbListe, ColoursCycleFrom1To14) {
    FarbListe liste;
    // After 14 the cycle goes back to 1 and not to 0, the colour of "unbekannt".
    for (int i = 1; i <= 14; ++i) EXPECT_EQ(liste.Suchen(("Reich" + std::to_string(i)).c_str()), i);
    EXPECT_EQ(liste.Suchen("Reich15"), 1);
    EXPECT_EQ(liste.Suchen("Reich16"), 2);
    EXPECT_EQ(liste.Suchen("Reich3"), 3);  // known names keep their colour
}

TEST(FarbListe, NamesAreEnteredOnceAndComparedExactly) {
    FarbListe liste;
    EXPECT_EQ(liste.Suchen("Nordmark"), 1);
    EXPECT_EQ(liste.Suchen("Nordmark"), 1);
    EXPECT_EQ(liste.Suchen("nordmark"), 2);
    EXPECT_EQ(liste.Suchen("Nordmar"), 3);
    // The literal is split because a hex escape takes in every hex digit that follows, and the d
    // would become part of it.
    EXPECT_EQ(liste.Suchen("S\xFC"
                           "dland"),
              4);
    EXPECT_EQ(dump(liste),
              "Ausgabe Klasse FarbList: \n"
              "\tEintrag Nr. 0\tdieFarbe: 0\tdasReich: unbekannt\n"
              "\tEintrag Nr. 1\tdieFarbe: 1\tdasReich: Nordmark\n"
              "\tEintrag Nr. 2\tdieFarbe: 2\tdasReich: nordmark\n"
              "\tEintrag Nr. 3\tdieFarbe: 3\tdasReich: Nordmar\n"
              "\tEintrag Nr. 4\tdieFarbe: 4\tdasReich: S\xFC"
              "dland\n");
}

TEST(FarbListe, EintragenWithAColourKeepsTheCycleAndCutsLongNames) {
    FarbListe liste;
    // A colour given outright does not use up a step of the cycle, so the next new name still gets
    // 1.
    EXPECT_EQ(liste.Eintragen("Fest", 9), 9);
    EXPECT_EQ(liste.Suchen("Fest"), 9);
    EXPECT_EQ(liste.Suchen("Neu"), 1);
    const std::string lang(40, 'R');
    EXPECT_EQ(liste.Suchen(lang.c_str()), 2);
    std::ostringstream out;
    liste.putstream(out);
    // Of the 40 characters only the first 29 are kept.
    EXPECT_NE(
        out.str().find("\tEintrag Nr. 3\tdieFarbe: 2\tdasReich: " + std::string(29, 'R') + "\n"),
        std::string::npos);
    // What is found is the name as it was stored.
    EXPECT_EQ(liste.Suchen(std::string(29, 'R').c_str()), 2);
}

TEST(FarbListe, ProcessWideListStartsWithUnbekannt) {
    EXPECT_EQ(dieFarbListe.Suchen("unbekannt"), 0);
}

}  // namespace
