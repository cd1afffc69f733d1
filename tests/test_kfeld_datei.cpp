/*
 * Checks how a KleinFeld is turned into one semicolon-separated text line and back. Lines come
 * from WriteFile or are built by hand; TestFile judges them, and the constructor taking a char
 * buffer builds a field from them. Both readers go through the same split, which cuts the buffer
 * up in place, so each needs its own fresh copy of a line. Errors show up in two ways, as return
 * values and as records in the global derTrace, which the fixture replaces so that a test sees
 * just its own records.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "KFeld.h"
#include "support_tempdir.h"
#include "support_tracelog.h"
#include "trace.h"

// Gives the tests a direct way to the split itself. The array is taken by reference, so the
// compiler accepts exactly twelve elements, one for each field of a line.
class KleinFeldTestZugang {
public:
    static int fuelle(KleinFeld& kf, char* zeile, MString (&felder)[12], int zaehler)
    {
        return kf.FuelleTestfeld(zeile, felder, zaehler);
    }
};

namespace {

using Texte = std::vector<std::string>;

// Field order is number, terrain, building, three names, three six-digit bitfields and three
// flags. A semicolon also follows the last flag, before the line break.
const char* const kNeueZeile12 =
    "12;nicht definiert!;unbebaut;unbekannt;unbekannt;unbekannt;000000;000000;000000;0;0;0;\n";

class ZeilenTest : public ::testing::Test {
protected:
    void SetUp() override { neuerTrace(); }
    // Runs before the member dir is destroyed, so the trace is gone before the temporary
    // directory. The null pointer keeps later tests in the same program from using a deleted
    // trace.
    void TearDown() override
    {
        delete derTrace;
        derTrace = nullptr;
    }
    void neuerTrace()
    {
        delete derTrace;
        derTrace = new Trace;
    }
    // The field's line as WriteFile writes it into a file.
    static std::string geschrieben(KleinFeld& kf, int* ergebnis = nullptr)
    {
        // Mode "w" truncates the file, so repeated calls in one test return just the latest line.
        // The file must be closed before readFile, because the line may still sit in the stdio
        // buffer.
        FILE* datei = std::fopen("zeile.txt", "w");
        int n = kf.WriteFile(datei);
        std::fclose(datei);
        if (ergebnis)
            *ergebnis = n;
        return readFile("zeile.txt");
    }
    int test(const std::string& zeile, int zaehler)
    {
        // The split overwrites separators, so TestFile gets a writable copy instead of the
        // caller's string.
        ZeilenPuffer puffer = {};
        std::snprintf(puffer, sizeof puffer, "%s", zeile.c_str());
        return pruefer.TestFile(puffer, zaehler);
    }
    ScopedTempDir dir;
    KleinFeld pruefer;
};

TEST_F(ZeilenTest, NewFieldWritesItsLineAndCountsAsSaved)
{
    KleinFeld kf(0.0, 0, 0, unbebaut, undef, 12);
    // Raises the flag first, so that the 0 expected below can only come from the successful write.
    kf.setGeaendert(1);
    int n = 0;
    EXPECT_EQ(geschrieben(kf, &n), kNeueZeile12);
    EXPECT_EQ(n, static_cast<int>(std::strlen(kNeueZeile12)));
    EXPECT_EQ(kf.getGeaendert(), 0);
    EXPECT_TRUE(errTexts().empty());
}

TEST_F(ZeilenTest, WritesFullNamesBitfieldsAndFlagsAsOneOrZero)
{
    KleinFeld kf(9.0, 5, 5, Steinbruch2, Tiefsee, 3);
    // The literal is split because a hex escape takes every hex digit that follows; the "e" after
    // \xDF would otherwise become part of it.
    kf.setFeldname("Stra\xDF" "enende");
    // Bitfields are written with the highest bit first: 5 gives 000101, 32 gives 100000 and 63
    // gives 111111. Nonzero flags such as 2 and -1 are written as 1, and the road, never set, as
    // 0.
    kf.setFluss(5);
    kf.setKanal(32);
    kf.setWall(63);
    kf.setBruecke(2);
    kf.setTunnel(-1);
    EXPECT_EQ(geschrieben(kf), "3;Tiefsee;Steinbruch2;Stra\xDF" "enende;unbekannt;unbekannt;"
                               "000101;100000;111111;1;0;1;\n");
}

TEST_F(ZeilenTest, FailedWriteKeepsTheFieldChanged)
{
    KleinFeld kf(0.0, 0, 0, unbebaut, undef, 1);
    kf.setReich("R");
    writeFile("nurlesen.txt", "");
    // Writing to a stream opened for reading fails at once, which gives the error without needing
    // a full disk.
    FILE* lesen = std::fopen("nurlesen.txt", "r");
    EXPECT_EQ(kf.WriteFile(lesen), -1);
    std::fclose(lesen);
    EXPECT_EQ(kf.getGeaendert(), 1);
    EXPECT_EQ(errTexts(), Texte{"\"Fehler beim Schreiben in Datei!\""});

    // A full disk shows only when the line leaves the stdio buffer.
    FILE* voll = std::fopen("/dev/full", "w");
    ASSERT_NE(voll, nullptr);
    EXPECT_EQ(kf.WriteFile(voll), -1);
    std::fclose(voll);
    EXPECT_EQ(kf.getGeaendert(), 1);
    EXPECT_EQ(kf.WriteFile(nullptr), -1);
    // One record for each of the three failed writes, the null stream included.
    EXPECT_EQ(errTexts().size(), 3u);
}

struct Rundreise {
    const char* name;
    Gelaendeart gelaende;
    Bauwerksart bauwerk;
    unsigned short nummer;
    const char* ort;
    const char* provinz;
    const char* reich;
    unsigned short fluss, kanal, wall;
    short bruecke, strasse, tunnel;
};

TEST_F(ZeilenTest, WrittenLineReadsBackUnchanged)
{
    // The second case goes to the limits: a name of 29 characters, the longest accepted, all six
    // river bits, and flags of 2, which come back as 1.
    const Rundreise faelle[] = {
        {"umlaute", Hochlandsumpf, Hauptstadt, 1, "Stra\xDF" "e", "K\xF6nigsheim", "M\xFChlental", 1, 2,
         4, 0, 1, 0},
        {"laengste", Vulkan, verseucht, 48, "abcdefghijklmnopqrstuvwxyz012", "P r o v", "x", 63, 0, 32,
         2, 2, 2},
        {"undefiniert", undef, unbebaut, 9, "unbekannt", "unbekannt", "unbekannt", 0, 0, 0, 0, 0, 0},
    };
    for (const Rundreise& f : faelle) {
        SCOPED_TRACE(f.name);
        KleinFeld quelle(9.0, 0, 0, f.bauwerk, f.gelaende, f.nummer);
        quelle.setFeldname(f.ort);
        quelle.setProvinz(f.provinz);
        quelle.setReich(f.reich);
        quelle.setFluss(f.fluss);
        quelle.setKanal(f.kanal);
        quelle.setWall(f.wall);
        quelle.setBruecke(f.bruecke);
        quelle.setStrasse(f.strasse);
        quelle.setTunnel(f.tunnel);
        std::string zeile = geschrieben(quelle);

        EXPECT_EQ(test(zeile, f.nummer), 1);
        // A second copy is needed since test() had its own, and the constructor cuts this one up.
        ZeilenPuffer puffer = {};
        std::snprintf(puffer, sizeof puffer, "%s", zeile.c_str());
        KleinFeld gelesen(puffer);
        EXPECT_EQ(gelesen.getGelaendeart(), f.gelaende);
        EXPECT_EQ(gelesen.getBauwerksart(), f.bauwerk);
        EXPECT_EQ(gelesen.getSegmentNr(), f.nummer);
        EXPECT_STREQ(gelesen.getFeldname(), f.ort);
        EXPECT_STREQ(gelesen.getProvinz(), f.provinz);
        EXPECT_STREQ(gelesen.getReich(), f.reich);
        EXPECT_EQ(gelesen.getFluss(), f.fluss);
        EXPECT_EQ(gelesen.getKanal(), f.kanal);
        EXPECT_EQ(gelesen.getWall(), f.wall);
        EXPECT_EQ(gelesen.getBruecke(), f.bruecke != 0);
        EXPECT_EQ(gelesen.getStrasse(), f.strasse != 0);
        EXPECT_EQ(gelesen.getTunnel(), f.tunnel != 0);
        EXPECT_EQ(gelesen.getGeaendert(), 0);
        // Size and position are not part of the line, so the 9.0 given to the source field does
        // not come back.
        EXPECT_EQ(gelesen.GibSize(), 0.0);
        EXPECT_EQ(gelesen.GibXpos(), 0);
        EXPECT_EQ(geschrieben(gelesen), zeile);
    }
    EXPECT_TRUE(errTexts().empty());
}

const std::string kRest = ";Wald;Stadt;Ort;Prov;Reich;000001;000010;000100;0;1;0;\n";

struct Pruefung {
    const char* name;
    std::string zeile;
    int zaehler;
    int ergebnis;
    Texte records;
};

TEST_F(ZeilenTest, TestFileChecksInOrderAndSaysWhy)
{
    const std::string ungueltig = "String ungueltig!: ";
    // Empty fields are skipped, not counted: with an empty name the later fields move up by one,
    // and the complaint is about field 11. From field 1 on a line break separates like a
    // semicolon, which is why "Stadt\nOrt" still gives two fields. A wrong index is reported with
    // the number read from the line (5), a missing or overlong field with the expected one.
    // Checking stops at the first bad field, so a bad index hides a bad river.
    const Pruefung faelle[] = {
        {"good", "7" + kRest, 7, 1, {}},
        {"digits then text", "7a" + kRest, 7, 1, {}},
        {"leading blank and sign", " +" + kRest, 0, 1, {}},
        {"leading separators", ";;7" + kRest, 7, 1, {}},
        {"no final separator", "7;Wald;Stadt;Ort;Prov;Reich;000001;000010;000100;0;1;0\n", 7, 1, {}},
        {"text after field 11", "7" + kRest.substr(0, kRest.size() - 1) + "mehr;\n", 7, 1, {}},
        {"name of 29", "7;Wald;Stadt;" + std::string(29, 'n') + ";P;R;000000;000000;000000;0;0;0;\n", 7,
         1, {}},
        {"unknown terrain", "7;Wlad;Stadt;O;P;R;000000;000000;000000;0;0;0;\n", 7, 1, {}},
        {"field 0 of three", "007" + kRest, 7, 0, {"Zeile 7: Feld 0 zu lang!"}},
        {"line of field 0 only", "7\n", 7, 0, {"Zeile 7: Feld 1 nicht vorhanden"}},
        {"eleven fields", "7;Wald;Stadt;Ort;Prov;Reich;000001;000010;000100;0;1;\n", 3, 0,
         {"Zeile 3: Feld 11 nicht vorhanden"}},
        {"empty name", "7;Wald;Stadt;;Prov;Reich;000001;000010;000100;0;1;0;\n", 3, 0,
         {"Zeile 3: Feld 11 nicht vorhanden"}},
        {"line break inside", "7;Wald;Stadt\nOrt;Prov;Reich;000001;000010;000100;0;1;0;\n", 7, 1, {}},
        {"name of 30", "7;Wald;Stadt;" + std::string(30, 'n') + ";P;R;000000;000000;000000;0;0;0;\n", 2,
         0, {"Zeile 2: Feld 3 zu lang!"}},
        {"index differs", "5" + kRest, 6, 0, {"Zeile 5: Index stimmt nicht ueberein!"}},
        {"index and river bad", "5;W;S;O;P;R;00001;000000;000000;0;0;0;\n", 6, 0,
         {"Zeile 5: Index stimmt nicht ueberein!"}},
        {"short river", "8;W;S;O;P;R;00001;000000;000000;0;0;0;\n", 8, 0,
         {ungueltig + "00001", "Zeile 00001: Flussfeld ist kein gueltiges Bitfeld!"}},
        {"bad canal", "8;W;S;O;P;R;000000;0a0b00;000000;0;0;0;\n", 8, 0,
         {ungueltig + "0a0b00", ungueltig + "0a0b00", "Zeile 0a0b00: Kanalfeld ist kein gueltiges Bitfeld!"}},
        {"long wall", "8;W;S;O;P;R;000000;000000;0000000;0;0;0;\n", 8, 0,
         {"String zu lang!0000000", "Zeile 8: Wallfeld ist kein gueltiges Bitfeld!"}},
        {"empty line", "\n", 1, 0, {"Zeile 1: Feld 1 nicht vorhanden"}},
        {"nothing at all", "", 1, 0, {"Zeile 1: Feld 0 nicht vorhanden"}},
    };
    for (const Pruefung& f : faelle) {
        neuerTrace();
        EXPECT_EQ(test(f.zeile, f.zaehler), f.ergebnis) << f.name;
        EXPECT_EQ(errTexts(), f.records) << f.name;
    }
}

TEST_F(ZeilenTest, RecordsNameTheMethodLastEntered)
{
    test("5" + kRest, 6);
    test("8;W;S;O;P;R;000000;000000;0000000;0;0;0;\n", 8);
    std::vector<TraceEintrag> records = errRecords();
    ASSERT_EQ(records.size(), 3u);
    // The index is compared after the split has returned, yet the record carries the split's name,
    // as no other method was entered in between. In the same way the wall message follows
    // istBitfeld's own record under that name.
    EXPECT_EQ(records[0].methode, "FuelleTestfeld");
    EXPECT_EQ(records[1].methode, "istBitfeld");
    EXPECT_EQ(records[2].methode, "istBitfeld");
}

TEST_F(ZeilenTest, SplitSkipsEmptyFieldsAndConsumesTheLine)
{
    // The leading, doubled and line-break separators yield no fields, and 7 and 8 are left over
    // once twelve fields are filled.
    char zeile[] = ";12;;Wald;\nStadt;Ort;P;R;1;2;3;4;5;6;7;8\n";
    MString felder[12] = {};
    EXPECT_EQ(KleinFeldTestZugang::fuelle(pruefer, zeile, felder, 1), 1);
    const char* erwartet[12] = {"12", "Wald", "Stadt", "Ort", "P", "R", "1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < 12; ++i)
        EXPECT_STREQ(felder[i], erwartet[i]) << i;
    // The semicolon after "12" has been replaced by a terminator in the caller's buffer.
    EXPECT_EQ(zeile[3], '\0');
    EXPECT_TRUE(errTexts().empty());

    // Field 0 ends only at a semicolon, so a line break belongs to it.
    char umbruch[] = "1\n;W;S;O;P;R;000000;000000;000000;0;0;0;\n";
    EXPECT_EQ(KleinFeldTestZugang::fuelle(pruefer, umbruch, felder, 4), 1);
    EXPECT_STREQ(felder[0], "1\n");
}

TEST_F(ZeilenTest, ConstructorReadsKindsByNameOrAbbreviation)
{
    char zeile[] = "4;TSE;Tempel;O;P;R;000000;000000;000000;0;0;0;\n";
    KleinFeld kf(zeile);
    EXPECT_EQ(kf.getGelaendeart(), Tiefsee);
    EXPECT_EQ(kf.getBauwerksart(), Tempel);
    // Unknown names raise no failure here; they fall back to undef and unbebaut.
    char falsch[] = "4;Wlad;Schloss;O;P;R;000000;000000;000000;0;0;0;\n";
    KleinFeld kf2(falsch);
    EXPECT_EQ(kf2.getGelaendeart(), undef);
    EXPECT_EQ(kf2.getBauwerksart(), unbebaut);
}

TEST_F(ZeilenTest, ConstructorKeepsDefaultsForFieldsTheSplitDidNotReach)
{
    // Skipping the empty province moves "Reich" from field 5 to field 4, so it ends up as the
    // province and field 5 is the missing one.
    char zeile[] = "5;Wald;Stadt;Ort;;Reich\n";
    KleinFeld kf(zeile);
    EXPECT_EQ(errTexts(), Texte{"Zeile 99: Feld 5 nicht vorhanden"});
    EXPECT_EQ(kf.getSegmentNr(), 5);
    EXPECT_EQ(kf.getGelaendeart(), Wald);
    EXPECT_EQ(kf.getBauwerksart(), Stadt);
    EXPECT_STREQ(kf.getFeldname(), "Ort");
    EXPECT_STREQ(kf.getProvinz(), "Reich");
    EXPECT_STREQ(kf.getReich(), "unbekannt");
    EXPECT_EQ(kf.getFluss() | kf.getKanal() | kf.getWall(), 0);
    EXPECT_EQ(kf.getBruecke() | kf.getStrasse() | kf.getTunnel(), 0);

    // A three-character number stops the split at field 0, so nothing after it is taken either,
    // and the flags of 1 stay 0.
    char lang[] = "123;Wald;Stadt;O;P;R;000000;000000;000000;1;1;1;\n";
    KleinFeld kf2(lang);
    EXPECT_EQ(kf2.getSegmentNr(), 0);
    EXPECT_EQ(kf2.getGelaendeart(), undef);
    EXPECT_STREQ(kf2.getFeldname(), "unbekannt");
    EXPECT_EQ(kf2.getTunnel(), 0);

    KleinFeld leer(nullptr);
    EXPECT_EQ(leer.getSegmentNr(), 0);
}

TEST_F(ZeilenTest, FlagsAndBitsReadLikeTheyAreWritten)
{
    // Bits count from the left, the first being worth 32: "101" gives 32 + 8 = 40, not 5. Flags
    // are read as leading integers and keep their value, so " -3" is -3, "x" is 0 and "12abc" is
    // 12; they are reduced to 0 or 1 only on writing.
    char zeile[] = "6;Wald;Stadt;O;P;R;101;000000;000000; -3;x;12abc;\n";
    KleinFeld kf(zeile);
    EXPECT_EQ(kf.getFluss(), 40);
    EXPECT_EQ(kf.getBruecke(), -3);
    EXPECT_EQ(kf.getStrasse(), 0);
    EXPECT_EQ(kf.getTunnel(), 12);
}

TEST_F(ZeilenTest, FileOperationsWithoutLineDoNothing)
{
    KleinFeld kf;
    EXPECT_EQ(kf.ReadFile(nullptr), 0);
    EXPECT_EQ(kf.ReadFile(nullptr, 3), 0);
}

}  // namespace
