// The record line of a small field in its big field's file.
#include "KFeld.h"

#include <cstdlib>
#include <cstring>

#include "trace.h"

namespace {

const char* const kKlasse = "KleinFeld";

// Like strtok, but without hidden state: separators in a row count as one
// and separators at the start are skipped. Returns null when no text is left.
char* naechstesFeld(char*& rest, const char* trenner)
{
    // Cuts the text in place: from "7;;x" the first call returns "7" and the second skips the
    // extra ';' and returns "x". The results point into the caller's buffer, which is changed and
    // must outlive them.
    char* anfang = rest + std::strspn(rest, trenner);
    if (*anfang == '\0') {
        rest = anfang;
        return nullptr;
    }
    char* ende = anfang + std::strcspn(anfang, trenner);
    if (*ende != '\0') {
        *ende = '\0';
        rest = ende + 1;
    } else {
        // At the end of the text rest stays on the terminator, so the next call returns null
        // instead of reading past it.
        rest = ende;
    }
    return anfang;
}

// Decimal fields read the way strtol reads them; the fields are short texts.
long alsZahl(const MString& feld)
{
    // Text without leading digits gives 0.
    return std::strtol(feld, nullptr, 10);
}

}  // namespace

// Writes the twelve fields in the order in which FuelleTestfeld splits them, each closed by ';'.
// The three flags are reduced to "1" or "0", so a flag of 2 is written as "1". Position, size and
// mark are not part of the line. The result is snprintf's count, which reaches sizeof Zeile or
// more when the line was cut.
int KleinFeld::BildeZeile(ZeilenPuffer& Zeile, const MString& fluss, const MString& kanal,
                          const MString& wall) const
{
    const char* bruecke = dieBruecke != 0 ? "1" : "0";
    const char* strasse = dieStrasse != 0 ? "1" : "0";
    const char* tunnel = derTunnel != 0 ? "1" : "0";
    const GelaendeInfo* gelaende = gibGelaende(dieGelaendeart);
    const BauwerksInfo* bauwerk = gibBauwerk(dieBauwerksart);
    return std::snprintf(Zeile, sizeof Zeile,
                         "%d;%.30s;%.30s;%.30s;%.30s;%.30s;%.6s;%.6s;%.6s;%1s;%1s;%1s;",
                         static_cast<int>(dieSegmentNr), gelaende->Gelaendeverbal,
                         bauwerk->dasBauwerkverbal, derFeldname, dieProvinz, dasReich, fluss, kanal,
                         wall, bruecke, strasse, tunnel);
}

// Gives the line that WriteFile would write, without the newline, and leaves the mark alone.
int KleinFeld::GibZeile(ZeilenPuffer& Zeile) const
{
    // Bit2String's text without its trace records: the editor reads lines
    // for every edit, and sessions keep their trace as it was.
    auto alsText = [](unsigned short Bitfeld, MString& Text) {
        // The leftmost character shows bit 5 and the rightmost bit 0, as in Bit2String: 5 becomes
        // "000101".
        for (int i = 0; i < 6; ++i)
            Text[i] = (Bitfeld >> (5 - i)) & 1u ? '1' : '0';
        // The three arrays below start uninitialised, so the text has to be ended here.
        Text[6] = '\0';
    };
    MString fluss, kanal, wall;
    alsText(derFluss, fluss);
    alsText(derKanal, kanal);
    alsText(derWall, wall);
    return BildeZeile(Zeile, fluss, kanal, wall);
}

// Takes over only the content of the line. Segment number, position and mark stay, so setting the
// mark is left to the caller. The line is not tested here: fields that the split does not reach
// arrive as defaults and replace the present content.
void KleinFeld::UebernimmZeile(const char* Zeile)
{
    // FuelleTestfeld writes terminators into the text it splits, so the constant line is copied
    // first. A line longer than the buffer is cut.
    ZeilenPuffer einPuffer;
    std::snprintf(einPuffer, sizeof einPuffer, "%s", Zeile);
    const KleinFeld dieVorlage(einPuffer);
    kopiereInhalt(dieVorlage);
}

// Shared by operator= and UebernimmZeile. Segment number, position, size and mark are left out on
// purpose of both callers' needs: operator= sets them itself, UebernimmZeile keeps them. A new
// member of the record belongs here as well as in BildeZeile, the copy constructor and the
// constructor that reads a line.
void KleinFeld::kopiereInhalt(const KleinFeld& aKleinFeld)
{
    dieBauwerksart = aKleinFeld.dieBauwerksart;
    dieGelaendeart = aKleinFeld.dieGelaendeart;
    std::memcpy(derFeldname, aKleinFeld.derFeldname, sizeof(MString));
    std::memcpy(dieProvinz, aKleinFeld.dieProvinz, sizeof(MString));
    std::memcpy(dasReich, aKleinFeld.dasReich, sizeof(MString));
    derFluss = aKleinFeld.derFluss;
    derKanal = aKleinFeld.derKanal;
    derWall = aKleinFeld.derWall;
    dieBruecke = aKleinFeld.dieBruecke;
    dieStrasse = aKleinFeld.dieStrasse;
    derTunnel = aKleinFeld.derTunnel;
}

// Returns the number of characters written, newline included, or -1. On failure the mark stays, so
// the field still counts as changed.
int KleinFeld::WriteFile(FILE* aFile)
{
    TRACE_ENT(kKlasse, "WriteFile");
    // Zeroed because Bit2String writes six characters and no terminator.
    MString fluss = {};
    MString kanal = {};
    MString wall = {};
    Bit2String(derFluss, fluss);
    Bit2String(derKanal, kanal);
    Bit2String(derWall, wall);
    ZeilenPuffer Zeile;
    BildeZeile(Zeile, fluss, kanal, wall);

    // Starting at -1 sends a null file down the same error path as a failed write.
    int geschrieben = -1;
    if (aFile != nullptr) {
        geschrieben = std::fprintf(aFile, "%s\n", Zeile);
        // A line that only reached the stdio buffer is not saved yet; the
        // changed flag may be cleared only once it is handed to the system.
        if (geschrieben >= 0 && (std::fflush(aFile) != 0 || std::ferror(aFile) != 0))
            geschrieben = -1;
    }
    if (geschrieben < 0) {
        TRACE_ERR(kKlasse, "\"Fehler beim Schreiben in Datei!\"");
        TRACE_LEV(kKlasse);
        return -1;
    }
    // Under GrossFeld::WriteFile the line may so far have reached only a memory stream, which is
    // why that caller notes the marks beforehand.
    setzeMarke(0);
    TRACE_LEV(kKlasse);
    return geschrieben;
}

int KleinFeld::ReadFile(FILE*)
{
    TRACE_ENT(kKlasse, "ReadFile");
    TRACE_LEV(kKlasse);
    return 0;
}

int KleinFeld::ReadFile(FILE*, int)
{
    TRACE_ENT(kKlasse, "ReadFile");
    TRACE_LEV(kKlasse);
    return 0;
}

// Splits the line into twelve fields and returns 0 at the first one that is missing or too long.
// The fields before it stay filled, so callers pass a zeroed array to tell which were reached. The
// buffer is cut up on the way, and Zaehler is used only in the messages.
int KleinFeld::FuelleTestfeld(char* einPuffer, MString (&einTestFeld)[12], const int& Zaehler)
{
    TRACE_ENT(kKlasse, "FuelleTestfeld");
    // A null buffer is treated as an empty line and reported as a missing field 0.
    char leer[1] = {'\0'};
    char* rest = (einPuffer != nullptr) ? einPuffer : leer;

    char* feld = naechstesFeld(rest, ";");
    if (feld == nullptr) {
        // An empty line has no field 0 at all.
        std::snprintf(Message, sizeof Message, "Zeile %d: Feld %d nicht vorhanden", Zaehler, 0);
        TRACE_ERR(kKlasse, Message);
        TRACE_LEV(kKlasse);
        return 0;
    }
    // Two characters are enough for the highest line number, 48; "100" is refused.
    if (std::strlen(feld) >= 3) {
        std::snprintf(Message, sizeof Message, "Zeile %d: Feld 0 zu lang!", Zaehler);
        TRACE_ERR(kKlasse, Message);
        TRACE_LEV(kKlasse);
        return 0;
    }
    std::strcpy(einTestFeld[0], feld);

    for (int i = 1; i < 12; ++i) {
        // From field 1 on the newline separates too, so it never sticks to the last field when the
        // closing ';' is absent.
        feld = naechstesFeld(rest, ";\n");
        if (feld == nullptr) {
            std::snprintf(Message, sizeof Message, "Zeile %d: Feld %d nicht vorhanden", Zaehler, i);
            TRACE_ERR(kKlasse, Message);
            TRACE_LEV(kKlasse);
            return 0;
        }
        // Keeps one byte for the terminator, so the strcpy below fits.
        if (std::strlen(feld) >= sizeof(MString)) {
            std::snprintf(Message, sizeof Message, "Zeile %d: Feld %d zu lang!", Zaehler, i);
            TRACE_ERR(kKlasse, Message);
            TRACE_LEV(kKlasse);
            return 0;
        }
        std::strcpy(einTestFeld[i], feld);
    }
    // Text behind the twelfth field is not looked at.
    TRACE_LEV(kKlasse);
    return 1;
}

// Returns 1 for a good line and 0 for a bad one, which GrossFeld::TesteZeilen counts. Each check
// runs only while the earlier ones passed. The names of Gelaende and Bauwerk and the three flags
// are not compared with anything. The split destroys the buffer, so the line must be read again
// before a field is built from it.
int KleinFeld::TestFile(char* einPuffer, const int& Zaehler)
{
    TRACE_ENT(kKlasse, "TestFile");
    MString einTestFeld[12] = {};
    int ergebnis = FuelleTestfeld(einPuffer, einTestFeld, Zaehler);

    // The number in field 0 must match the line's place in the file, counted from 1: a third line
    // that starts with 4 is refused.
    if (ergebnis == 1 && alsZahl(einTestFeld[0]) != Zaehler) {
        ergebnis = 0;
        std::snprintf(Message, sizeof Message, "Zeile %s: Index stimmt nicht ueberein!", einTestFeld[0]);
        TRACE_ERR(kKlasse, Message);
    }
    MString puffer;
    if (ergebnis == 1) {
        std::memcpy(puffer, einTestFeld[6], sizeof(MString));
        if (istBitfeld(puffer) == 0) {
            ergebnis = 0;
            std::snprintf(Message, sizeof Message, "Zeile %s: Flussfeld ist kein gueltiges Bitfeld!",
                          einTestFeld[6]);
            TRACE_ERR(kKlasse, Message);
        }
    }
    if (ergebnis == 1) {
        std::memcpy(puffer, einTestFeld[7], sizeof(MString));
        if (istBitfeld(puffer) == 0) {
            ergebnis = 0;
            std::snprintf(Message, sizeof Message, "Zeile %s: Kanalfeld ist kein gueltiges Bitfeld!",
                          einTestFeld[7]);
            TRACE_ERR(kKlasse, Message);
        }
    }
    if (ergebnis == 1) {
        std::memcpy(puffer, einTestFeld[8], sizeof(MString));
        if (istBitfeld(puffer) == 0) {
            ergebnis = 0;
            std::snprintf(Message, sizeof Message, "Zeile %d: Wallfeld ist kein gueltiges Bitfeld!", Zaehler);
            TRACE_ERR(kKlasse, Message);
        }
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Builds a field from whatever the line yields and does not refuse a bad one; TestFile is the
// check to run before. The buffer is cut up by the split. The mark stays 0, since the content
// matches what was read.
KleinFeld::KleinFeld(char* einPuffer)
    : Feld(), dieBauwerksart(unbebaut), dieGelaendeart(undef), dieSegmentNr(0), Geaendert(0),
      derFluss(0), derKanal(0), derWall(0), dieBruecke(0), dieStrasse(0), derTunnel(0)
{
    TRACE_ENT(kKlasse, "Konstruktor2");
    kopiereName(derFeldname, InitialString);
    kopiereName(dieProvinz, InitialString);
    kopiereName(dasReich, InitialString);

    // The split never yields an empty field, so an empty element is one the
    // split did not reach; such fields keep the defaults of a new field.
    MString einTestFeld[12] = {};
    // The result is not needed: fields filled before a failure are still used. The number passed
    // appears only in trace messages.
    FuelleTestfeld(einPuffer, einTestFeld, 99);
    auto gefuellt = [&einTestFeld](int i) { return einTestFeld[i][0] != '\0'; };

    if (gefuellt(0))
        dieSegmentNr = static_cast<unsigned short>(alsZahl(einTestFeld[0]));
    if (gefuellt(1)) {
        const GelaendeInfo* gelaende = gibGelaende(einTestFeld[1]);
        // A name that the table does not know becomes undef, just as an unknown Bauwerk becomes
        // unbebaut below.
        dieGelaendeart = (gelaende != nullptr) ? gelaende->dieGelaendeart : undef;
    }
    if (gefuellt(2)) {
        const BauwerksInfo* bauwerk = gibBauwerk(einTestFeld[2]);
        dieBauwerksart = (bauwerk != nullptr) ? bauwerk->dieBauwerksart : unbebaut;
    }
    if (gefuellt(3))
        kopiereName(derFeldname, einTestFeld[3]);
    if (gefuellt(4))
        kopiereName(dieProvinz, einTestFeld[4]);
    if (gefuellt(5))
        kopiereName(dasReich, einTestFeld[5]);

    MString puffer;
    // The order must match fields 6, 7 and 8 of the line.
    unsigned short* bitfelder[3] = {&derFluss, &derKanal, &derWall};
    for (int i = 0; i < 3; ++i) {
        if (gefuellt(6 + i)) {
            std::memcpy(puffer, einTestFeld[6 + i], sizeof(MString));
            // A bad character costs only its own bit: "10x001" gives 32 + 1 = 33.
            String2Bit(puffer, *bitfelder[i]);
        }
    }
    // Fields 9 to 11 in the order of BildeZeile. The number is stored as read, so "2" stays 2 in
    // memory and is written back as "1".
    short* flags[3] = {&dieBruecke, &dieStrasse, &derTunnel};
    for (int i = 0; i < 3; ++i) {
        if (gefuellt(9 + i))
            *flags[i] = static_cast<short>(alsZahl(einTestFeld[9 + i]));
    }
    TRACE_LEV(kKlasse);
}
