/*
 * Checks one map field, KleinFeld: its starting values, copying, comparison, setters, side bits
 * and the texts those bits are stored as. The tests share the global derTrace, which the fixture
 * creates and removes around each of them, because the class reports bad input there as well as
 * through its results. Expected messages are therefore read back with errTexts and errRecords
 * after the calls. Tests that compare the records of one table row replace derTrace inside the
 * loop, so that earlier rows do not count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "KFeld.h"
#include "support_tempdir.h"
#include "support_tracelog.h"
#include "trace.h"

namespace {

using Texte = std::vector<std::string>;

// GoogleTest builds a new fixture object for each test. The members are constructed before SetUp
// and destroyed after TearDown, so kf comes into being before this test's Trace does and outlives
// it.
class KleinFeldTest : public ::testing::Test {
protected:
    void SetUp() override { derTrace = new Trace; }
    void TearDown() override
    {
        delete derTrace;
        // kf is destroyed only after this, and its destructor must not find a pointer to the
        // deleted Trace.
        derTrace = nullptr;
    }
    ScopedTempDir dir;
    KleinFeld kf;
};

TEST_F(KleinFeldTest, NewFieldsStartUnknownAndUnchanged)
{
    EXPECT_STREQ(kf.getFeldname(), "unbekannt");
    EXPECT_STREQ(kf.getProvinz(), "unbekannt");
    EXPECT_STREQ(kf.getReich(), "unbekannt");
    EXPECT_EQ(kf.getBauwerksart(), unbebaut);
    EXPECT_EQ(kf.getGelaendeart(), undef);
    EXPECT_EQ(kf.getSegmentNr(), 0);
    EXPECT_EQ(kf.getGeaendert(), 0);
    // The three values are joined with OR, so the result is 0 only if each of them is 0.
    EXPECT_EQ(kf.getFluss() | kf.getKanal() | kf.getWall(), 0);
    EXPECT_EQ(kf.getBruecke() | kf.getStrasse() | kf.getTunnel(), 0);
    EXPECT_EQ(kf.GibSize(), 0.0);

    KleinFeld k1(72.0, 225, 240, Stadt, Wald, 12);
    EXPECT_EQ(k1.getBauwerksart(), Stadt);
    EXPECT_EQ(k1.getGelaendeart(), Wald);
    EXPECT_EQ(k1.getSegmentNr(), 12);
    // Values given to the constructor do not count as a change; only the setters raise this mark.
    EXPECT_EQ(k1.getGeaendert(), 0);
    EXPECT_STREQ(k1.getReich(), "unbekannt");
    // The constructor has already worked out the corners: for size 72, corner 1 lies 62 to the
    // right of the x position 225.
    EXPECT_EQ(k1.GetXYCoord(1).xcoord, 287);
    EXPECT_TRUE(errTexts().empty());
}

// Gives the attributes values that differ from those of a new field, so that one left out by a
// copy shows up. Since the setters are used, the result is also marked as changed.
KleinFeld beispielFeld()
{
    KleinFeld k(9.0, 30, 40, Burg, Hochland, 7);
    k.setFeldname("Ort");
    k.setProvinz("Prov");
    k.setReich("Reich");
    k.setFluss(5);
    k.setKanal(6);
    k.setWall(7);
    k.setBruecke(1);
    k.setStrasse(1);
    k.setTunnel(1);
    return k;
}

// Compares by getters, because operator== leaves out several of these attributes. One corner is
// included to show that the computed coordinates came along. EXPECT is used throughout so that one
// run lists all the differences.
void expectGleicherInhalt(const KleinFeld& a, const KleinFeld& b)
{
    EXPECT_EQ(a.GibXpos(), b.GibXpos());
    EXPECT_EQ(a.GibYpos(), b.GibYpos());
    EXPECT_EQ(a.GibSize(), b.GibSize());
    EXPECT_EQ(a.GetXYCoord(2).xcoord, b.GetXYCoord(2).xcoord);
    EXPECT_EQ(a.getBauwerksart(), b.getBauwerksart());
    EXPECT_EQ(a.getGelaendeart(), b.getGelaendeart());
    EXPECT_EQ(a.getSegmentNr(), b.getSegmentNr());
    EXPECT_EQ(a.getGeaendert(), b.getGeaendert());
    EXPECT_STREQ(a.getFeldname(), b.getFeldname());
    EXPECT_STREQ(a.getProvinz(), b.getProvinz());
    EXPECT_STREQ(a.getReich(), b.getReich());
    EXPECT_EQ(a.getFluss(), b.getFluss());
    EXPECT_EQ(a.getKanal(), b.getKanal());
    EXPECT_EQ(a.getWall(), b.getWall());
    EXPECT_EQ(a.getBruecke(), b.getBruecke());
    EXPECT_EQ(a.getStrasse(), b.getStrasse());
    EXPECT_EQ(a.getTunnel(), b.getTunnel());
}

TEST_F(KleinFeldTest, CopyAndAssignmentTakeEveryField)
{
    KleinFeld quelle = beispielFeld();
    KleinFeld kopie(quelle);
    expectGleicherInhalt(kopie, quelle);
    // The copy takes over the changed mark too and does not start again at 0.
    EXPECT_EQ(kopie.getGeaendert(), 1);

    kf = quelle;
    expectGleicherInhalt(kf, quelle);
    // Self-assignment changes nothing, not even corners moved by Move.
    kf.Move(1, 1);
    kf = kf;
    // quelle was not moved, so its corner 0 is the reference: kf's corner must still be one lower
    // after the self-assignment. Working the corners out again from the position would lose that
    // 1.
    EXPECT_EQ(kf.GetXYCoord(0).ycoord, quelle.GetXYCoord(0).ycoord + 1);
}

// operator== works like strcmp here: 0 means equal and 1 means different. Written as a plain
// condition, "a == b" is therefore true for fields that differ.
TEST_F(KleinFeldTest, ComparisonLooksAtPositionKindsNumberAndNames)
{
    const KleinFeld basis = beispielFeld();
    KleinFeld gleich(basis);
    EXPECT_EQ(gleich == basis, 0);
    EXPECT_EQ(gleich == gleich, 0);

    struct Fall {
        const char* name;
        std::function<void(KleinFeld&)> aendern;
        // 1 where the changed attribute takes part in the comparison. The rows with 0 name what is
        // ignored: the changed mark, river, canal and wall bits, the three flags and the corners.
        int erwartet;
    };
    const Fall faelle[] = {
        {"xpos", [](KleinFeld& k) { k.SetXpos(31); }, 1},
        {"ypos", [](KleinFeld& k) { k.SetYpos(41); }, 1},
        {"size", [](KleinFeld& k) { k.SetSize(9.5); }, 1},
        {"bauwerk", [](KleinFeld& k) { k.setBauwerksart(Stadt); }, 1},
        {"gelaende", [](KleinFeld& k) { k.setGelaendeart(Wald); }, 1},
        {"nummer", [](KleinFeld& k) { k.setSegmentNr(8); }, 1},
        {"feldname", [](KleinFeld& k) { k.setFeldname("Ort2"); }, 1},
        {"provinz", [](KleinFeld& k) { k.setProvinz("Pro"); }, 1},
        {"reich", [](KleinFeld& k) { k.setReich("Anderes"); }, 1},
        {"geaendert", [](KleinFeld& k) { k.setGeaendert(0); }, 0},
        {"bitfelder", [](KleinFeld& k) { k.setFluss(0); k.setKanal(0); k.setWall(0); }, 0},
        {"flags", [](KleinFeld& k) { k.changeBruecke(); k.changeStrasse(); k.changeTunnel(); }, 0},
        {"ecken", [](KleinFeld& k) { k.Move(0, 0); }, 0},
    };
    for (const Fall& f : faelle) {
        // Each change is made to a new copy, so the rows do not add up.
        KleinFeld k(basis);
        f.aendern(k);
        EXPECT_EQ(k == basis, f.erwartet) << f.name;
    }
}

// Each row calls one method on a new field, whose mark starts at 0, then checks both the stored
// value and the mark. The mark follows the call and not the value: delFluss(0) clears no bit and
// still sets it.
TEST_F(KleinFeldTest, EverySetterMarksTheFieldChanged)
{
    struct Fall {
        const char* name;
        std::function<void(KleinFeld&)> setzen;
        std::function<bool(const KleinFeld&)> gesetzt;
    };
    const Fall faelle[] = {
        {"setBauwerksart", [](KleinFeld& k) { k.setBauwerksart(Tempel); },
         [](const KleinFeld& k) { return k.getBauwerksart() == Tempel; }},
        {"setGelaendeart", [](KleinFeld& k) { k.setGelaendeart(Gletscher); },
         [](const KleinFeld& k) { return k.getGelaendeart() == Gletscher; }},
        {"setSegmentNr", [](KleinFeld& k) { k.setSegmentNr(48); },
         [](const KleinFeld& k) { return k.getSegmentNr() == 48; }},
        {"setFeldname", [](KleinFeld& k) { k.setFeldname("Ort"); },
         [](const KleinFeld& k) { return std::strcmp(k.getFeldname(), "Ort") == 0; }},
        {"setProvinz", [](KleinFeld& k) { k.setProvinz("P"); },
         [](const KleinFeld& k) { return std::strcmp(k.getProvinz(), "P") == 0; }},
        {"setReich", [](KleinFeld& k) { k.setReich("R"); },
         [](const KleinFeld& k) { return std::strcmp(k.getReich(), "R") == 0; }},
        {"setBruecke", [](KleinFeld& k) { k.setBruecke(2); },
         [](const KleinFeld& k) { return k.getBruecke() == 2; }},
        {"setStrasse", [](KleinFeld& k) { k.setStrasse(1); },
         [](const KleinFeld& k) { return k.getStrasse() == 1; }},
        {"setTunnel", [](KleinFeld& k) { k.setTunnel(1); },
         [](const KleinFeld& k) { return k.getTunnel() == 1; }},
        {"setFluss", [](KleinFeld& k) { k.setFluss(33); },
         [](const KleinFeld& k) { return k.getFluss() == 33; }},
        {"setKanal", [](KleinFeld& k) { k.setKanal(2); },
         [](const KleinFeld& k) { return k.getKanal() == 2; }},
        {"setWall", [](KleinFeld& k) { k.setWall(63); },
         [](const KleinFeld& k) { return k.getWall() == 63; }},
        {"delFluss", [](KleinFeld& k) { k.delFluss(0); }, [](const KleinFeld& k) { return k.getFluss() == 0; }},
        {"changeBruecke", [](KleinFeld& k) { k.changeBruecke(); },
         [](const KleinFeld& k) { return k.getBruecke() == 1; }},
        {"changeStrasse", [](KleinFeld& k) { k.changeStrasse(); },
         [](const KleinFeld& k) { return k.getStrasse() == 1; }},
        {"changeTunnel", [](KleinFeld& k) { k.changeTunnel(); },
         [](const KleinFeld& k) { return k.getTunnel() == 1; }},
    };
    for (const Fall& f : faelle) {
        KleinFeld k;
        f.setzen(k);
        EXPECT_TRUE(f.gesetzt(k)) << f.name;
        EXPECT_EQ(k.getGeaendert(), 1) << f.name;
    }
    // setGeaendert writes the mark directly and is the way to take it back to 0.
    kf.setGeaendert(1);
    EXPECT_EQ(kf.getGeaendert(), 1);
    kf.setGeaendert(0);
    EXPECT_EQ(kf.getGeaendert(), 0);
}

// Worked through in binary, 0x3F without 0x21 leaves 0x1E, and 0x30 without 0x3F leaves 0. Bits
// that are not set are no problem: 0x05 has no 0x02 to lose and stays 0x05.
TEST_F(KleinFeldTest, DelClearsOnlyTheGivenBits)
{
    kf.setFluss(0x3F);
    kf.setKanal(0x05);
    kf.setWall(0x30);
    kf.delFluss(0x21);
    kf.delKanal(0x02);
    kf.delWall(0x3F);
    EXPECT_EQ(kf.getFluss(), 0x1E);
    EXPECT_EQ(kf.getKanal(), 0x05);
    EXPECT_EQ(kf.getWall(), 0);
}

// Only 0 becomes 1; anything else, including 5 and -1, becomes 0. Two changes thus restore a flag
// only if it was 0 or 1.
TEST_F(KleinFeldTest, FlagsToggleBetweenZeroAndOne)
{
    EXPECT_EQ(kf.changeFlag(0), 1);
    EXPECT_EQ(kf.changeFlag(1), 0);
    EXPECT_EQ(kf.changeFlag(5), 0);
    EXPECT_EQ(kf.changeFlag(-1), 0);
    // The setter stores the 5 as it is, so the first change goes to 0 and not to 1.
    kf.setBruecke(5);
    kf.changeBruecke();
    EXPECT_EQ(kf.getBruecke(), 0);
    kf.changeBruecke();
    kf.changeBruecke();
    EXPECT_EQ(kf.getBruecke(), 0);
    EXPECT_EQ(kf.getGeaendert(), 1);
}

// A name of 40 characters keeps its first 29, and one of exactly 29 is kept whole. The bytes are
// ISO 8859-1, so an umlaut counts as one character.
TEST_F(KleinFeldTest, NamesAreCutAt29AndStayIsoLatin1)
{
    const std::string lang(40, 'x');
    kf.setFeldname(lang.c_str());
    EXPECT_EQ(std::string(kf.getFeldname()), std::string(29, 'x'));
    // The literal is split because a hex escape takes in all the hex digits that follow it, and
    // the 'e' after \xDF would become part of the number.
    kf.setProvinz("Stra\xDF" "enende M\xFChle K\xF6nig");
    EXPECT_STREQ(kf.getProvinz(), "Stra\xDF" "enende M\xFChle K\xF6nig");
    const std::string genau29(29, '\xDF');
    kf.setReich(genau29.c_str());
    EXPECT_EQ(std::string(kf.getReich()), genau29);
}

// A record is one line with ';' between its values, as in the text used in the constructor test
// below. A ';', CR or LF inside a name would break it up, so each is replaced by one space and the
// length stays the same. An empty name turns into "unbekannt".
TEST_F(KleinFeldTest, NamesNeverHoldWhatTheRecordLineCannotCarry)
{
    kf.setFeldname("Nord;Sued");
    EXPECT_STREQ(kf.getFeldname(), "Nord Sued");
    kf.setProvinz("Zeile\neins\r");
    EXPECT_STREQ(kf.getProvinz(), "Zeile eins ");
    kf.setReich("");
    EXPECT_STREQ(kf.getReich(), "unbekannt");
    EXPECT_EQ(kf.getGeaendert(), 1);
}

// Side n is bit n - 1, so side 3 has the value 4 and side 6 the value 32. Setting a set bit or
// deleting a cleared one changes nothing; only changeBit depends on the state before, as with side
// 6 taking 63 to 31.
TEST_F(KleinFeldTest, SideBits)
{
    struct Fall {
        const char* op;
        short seite;
        unsigned short vorher;
        unsigned short nachher;
    };
    const Fall faelle[] = {
        {"change", 3, 0, 4}, {"change", 3, 4, 0}, {"set", 1, 4, 5},  {"del", 3, 5, 1},
        {"set", 1, 5, 5},    {"del", 2, 5, 5},    {"set", 6, 0, 32}, {"change", 6, 63, 31},
    };
    for (const Fall& f : faelle) {
        // The methods work on the variable passed in and not on the field, so each row gets its
        // own copy.
        unsigned short bits = f.vorher;
        if (std::strcmp(f.op, "set") == 0)
            kf.setBit(f.seite, bits);
        else if (std::strcmp(f.op, "del") == 0)
            kf.delBit(f.seite, bits);
        else
            kf.changeBit(f.seite, bits);
        EXPECT_EQ(bits, f.nachher) << f.op << " " << f.seite << " on " << f.vorher;
    }
    EXPECT_TRUE(errTexts().empty());
}

// A side number outside the range leaves the bits untouched and makes one record, which names the
// method called. There is no return value checked here; the trace is where the refusal shows.
TEST_F(KleinFeldTest, SideNumbersOutsideOneToSixAreReported)
{
    unsigned short bits = 0x15;
    kf.setBit(0, bits);
    kf.delBit(7, bits);
    kf.changeBit(-1, bits);
    EXPECT_EQ(bits, 0x15);
    std::vector<TraceEintrag> records = errRecords();
    // The records are indexed below, so a different number has to end the test.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].methode, "setBit");
    EXPECT_EQ(records[0].text, "Falscher Wertebereich; Seitennr = 0");
    EXPECT_EQ(records[1].methode, "delBit");
    EXPECT_EQ(records[1].text, "Falscher Wertebereich; Seitennr = 7");
    EXPECT_EQ(records[2].methode, "changeBit");
    EXPECT_EQ(records[2].text, "Falscher Wertebereich; Seitennr = -1");
}

// Writes six characters with side 6 first and side 1 last, so 5 becomes 000101. Bits above the
// sixth are dropped: 64 gives all zeros, and 0xFFC0 | 2 gives 000010.
TEST_F(KleinFeldTest, BitfieldToText)
{
    struct Fall {
        unsigned short bits;
        const char* text;
    };
    const Fall faelle[] = {{5, "000101"}, {64, "000000"}, {63, "111111"}, {1, "000001"},
                           {32, "100000"}, {0xFFC0 | 2, "000010"}};
    for (const Fall& f : faelle) {
        MString puffer;
        // Filled with 'z' so that a seventh character written by mistake would be noticed.
        std::memset(puffer, 'z', sizeof puffer);
        EXPECT_EQ(kf.Bit2String(f.bits, puffer), 1);
        // The length is given because the buffer holds no end of string after the six characters.
        EXPECT_EQ(std::string(puffer, 6), f.text) << f.bits;
        EXPECT_EQ(puffer[6], 'z');  // no terminator is written
    }
}

// Reads exactly six places from the left, the first worth 32. A character that is neither 0 nor 1
// counts as 0, is reported and makes the result 0, but the reading goes on. So "101" gives 32 + 8
// = 40 with three records for the empty places after it, and a seventh character is ignored.
TEST_F(KleinFeldTest, TextToBitfield)
{
    struct Fall {
        const char* text;  // copied into a zeroed buffer
        unsigned short bits;
        int ergebnis;
        Texte records;
    };
    const Fall faelle[] = {
        {"000101", 5, 1, {}},
        {"0001011", 5, 1, {}},
        {"111111", 63, 1, {}},
        {"0a0001", 1, 0, {"Unerlaubtes Stringzeichen!a"}},
        {"101", 40, 0,
         {"BitString zu klein: 3 ", "Unerlaubtes Stringzeichen!", "Unerlaubtes Stringzeichen!",
          "Unerlaubtes Stringzeichen!"}},
    };
    for (const Fall& f : faelle) {
        // A new directory and a new Trace for each row, because errTexts must return the records
        // of this text alone.
        ScopedTempDir eigenes;
        delete derTrace;
        derTrace = new Trace;
        // The zeroes matter for "101": the three places after the text are read too, and they must
        // have a known content.
        MString puffer = {};
        std::strcpy(puffer, f.text);
        // A starting value that no row expects, so a result left unwritten is noticed.
        unsigned short bits = 999;
        EXPECT_EQ(kf.String2Bit(puffer, bits), f.ergebnis) << f.text;
        EXPECT_EQ(bits, f.bits) << f.text;
        EXPECT_EQ(errTexts(), f.records) << f.text;
    }
}

// istBitfeld only judges a text and is stricter than String2Bit: seven characters are refused,
// with a single record. Otherwise each place without 0 or 1 adds a record holding the whole text,
// so "10a0b0" makes two, "00001" one for the missing sixth place, and an empty text six.
TEST_F(KleinFeldTest, ValidBitfieldTexts)
{
    struct Fall {
        const char* text;
        int ergebnis;
        Texte records;
    };
    const std::string ungueltig = "String ungueltig!: ";
    const Fall faelle[] = {
        {"000000", 1, {}},
        {"101010", 1, {}},
        {"0000000", 0, {"String zu lang!0000000"}},
        {"10a0b0", 0, {ungueltig + "10a0b0", ungueltig + "10a0b0"}},
        {"00001", 0, {ungueltig + "00001"}},
        {"", 0, Texte(6, ungueltig)},
    };
    for (const Fall& f : faelle) {
        ScopedTempDir eigenes;
        delete derTrace;
        derTrace = new Trace;
        MString puffer = {};
        std::strcpy(puffer, f.text);
        EXPECT_EQ(kf.istBitfeld(puffer), f.ergebnis) << f.text;
        EXPECT_EQ(errTexts(), f.records) << f.text;
        for (const TraceEintrag& e : errRecords())
            EXPECT_EQ(e.methode, "istBitfeld");
    }
}

// The buffer is filled to its last byte and has no end of string. The search for the length must
// stop at the end of the buffer, and the message must do the same: it shows 30 characters and no
// more.
TEST_F(KleinFeldTest, UnterminatedBufferIsNotReadBeyondItsEnd)
{
    MString puffer;
    std::memset(puffer, '1', sizeof puffer);
    EXPECT_EQ(kf.istBitfeld(puffer), 0);
    EXPECT_EQ(errTexts(), Texte{"String zu lang!" + std::string(30, '1')});
}

// Follows the calls inside the constructors by their trace labels. The labels are fixed texts that
// need not match the method's name, so the list compares them literally, in order.
TEST_F(KleinFeldTest, ConstructorsTraceUnderTheirOwnLabels)
{
    // The two calls add up: both kinds of entry are found at the end.
    derTrace->setLevel(Trace::ENT);
    derTrace->setLevel(Trace::LEV);
    {
        KleinFeld a;
        KleinFeld b(9.0, 1, 2, unbebaut, undef, 3);
        KleinFeld c(b);
        // Holds three six-digit bit texts, which match the three String2Bit entries expected for
        // this field.
        char zeile[] = "1;W;S;O;P;R;000000;000000;000000;0;0;0;\n";
        KleinFeld d(zeile);
    }
    // The base class part is built before the derived one and destroyed after it, so each of the
    // four fields ends with ~KleinFeld and then ~Feld. These entries are in the list because the
    // block above closes, and destroys the fields, before the trace is read.
    const Texte erwartet = {"DefaultKonstruktor", "Defaultkonst", "Konstruktor1", "berechneKoordinaten",
                            "BerechneAbweichung", "Konstruktor1", "Feld", "berechneKoordinaten",
                            "BerechneAbweichung", "CopyKonstruktor", "DefaultKonstruktor", "Konstruktor2",
                            "FuelleTestfeld", "String2Bit", "String2Bit", "String2Bit", "~KleinFeld",
                            "~Feld", "~KleinFeld", "~Feld", "~KleinFeld", "~Feld", "~KleinFeld", "~Feld"};
    EXPECT_EQ(traceMethods("ENT"), erwartet);
    // Each entry needs its matching exit, so the two counts must be equal, whatever the order of
    // the exits.
    EXPECT_EQ(traceMethods("LEV").size(), erwartet.size());
}

}  // namespace
