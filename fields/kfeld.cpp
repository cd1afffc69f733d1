// The small-field record: construction, copy, comparison, side bitfields.
#include "KFeld.h"

#include <cstring>

#include "trace.h"

// KleinfeldMode is defined with the drawing that reads it (kfeld_draw.cpp).
MString InitialString = "unbekannt";

namespace {

const char* const kKlasse = "KleinFeld";

// The last byte of an MString is kept for the terminator.
constexpr size_t kNameMax = sizeof(MString) - 1;

// Side numbers 1..6 map to bits 0..5; anything else is reported and yields 0.
unsigned short SeitenMaske(const short& SeitenNr)
{
    // Side 3 gives 1 << 2 = 4. Side 0 would shift by -1, which is undefined, so the range is
    // tested before the shift.
    if (SeitenNr < 1 || SeitenNr > 6) {
        std::snprintf(Message, sizeof Message, "Falscher Wertebereich; Seitennr = %d", SeitenNr);
        TRACE_ERR(kKlasse, Message);
        // With a mask of 0, setBit, delBit and changeBit all leave the bitfield as it was.
        return 0;
    }
    return static_cast<unsigned short>(1u << (SeitenNr - 1));
}

}  // namespace

// Copies at most kNameMax characters and cuts off the rest. "a;b" is stored as "a b".
void KleinFeld::kopiereName(MString& Ziel, const char* Neuname)
{
    // A name must read back from the record line: the line splits at ';' and
    // newlines and cannot carry an empty field, so those never get stored.
    size_t n = 0;
    if (Neuname != nullptr) {
        for (; n < kNameMax && Neuname[n] != '\0'; ++n) {
            char c = Neuname[n];
            Ziel[n] = (c == ';' || c == '\n' || c == '\r') ? ' ' : c;
        }
    }
    Ziel[n] = '\0';
    // Null and empty names both end up as InitialString. An empty name would put two ';' side by
    // side in the record line, naechstesFeld would take them as one, and the later fields would
    // move up by one place.
    if (n == 0)
        std::memcpy(Ziel, InitialString, sizeof(MString));
    // InitialString is a writable global copied with all its bytes, so the terminator is set once
    // more.
    Ziel[kNameMax] = '\0';
}

uint64_t KleinFeld::sMarkenstand = 0;

KleinFeld::KleinFeld()
    : Feld(), dieBauwerksart(unbebaut), dieGelaendeart(undef), dieSegmentNr(0), Geaendert(0),
      derFluss(0), derKanal(0), derWall(0), dieBruecke(0), dieStrasse(0), derTunnel(0)
{
    TRACE_ENT(kKlasse, "Defaultkonst");
    kopiereName(derFeldname, InitialString);
    kopiereName(dieProvinz, InitialString);
    kopiereName(dasReich, InitialString);
    TRACE_LEV(kKlasse);
}

// The mark starts at 0: a field that has just been built does not count as changed.
KleinFeld::KleinFeld(double aSize, short aXpos, short aYpos, Bauwerksart eineBauwerksart,
                     Gelaendeart eineGelaendeart, unsigned short eineSegmentNr)
    : Feld(aSize, aXpos, aYpos), dieBauwerksart(eineBauwerksart), dieGelaendeart(eineGelaendeart),
      dieSegmentNr(eineSegmentNr), Geaendert(0), derFluss(0), derKanal(0), derWall(0),
      dieBruecke(0), dieStrasse(0), derTunnel(0)
{
    TRACE_ENT(kKlasse, "Konstruktor1");
    kopiereName(derFeldname, InitialString);
    kopiereName(dieProvinz, InitialString);
    kopiereName(dasReich, InitialString);
    TRACE_LEV(kKlasse);
}

// Takes over the mark along with the content, but not imGrossfeld: the copy is not counted as part
// of a big field merely because its source was.
KleinFeld::KleinFeld(const KleinFeld& aKleinFeld)
    : Feld(aKleinFeld), dieBauwerksart(aKleinFeld.dieBauwerksart),
      dieGelaendeart(aKleinFeld.dieGelaendeart), dieSegmentNr(aKleinFeld.dieSegmentNr),
      Geaendert(aKleinFeld.Geaendert), derFluss(aKleinFeld.derFluss),
      derKanal(aKleinFeld.derKanal), derWall(aKleinFeld.derWall),
      dieBruecke(aKleinFeld.dieBruecke), dieStrasse(aKleinFeld.dieStrasse),
      derTunnel(aKleinFeld.derTunnel)
{
    TRACE_ENT(kKlasse, "CopyKonstruktor");
    std::memcpy(derFeldname, aKleinFeld.derFeldname, sizeof(MString));
    std::memcpy(dieProvinz, aKleinFeld.dieProvinz, sizeof(MString));
    std::memcpy(dasReich, aKleinFeld.dasReich, sizeof(MString));
    TRACE_LEV(kKlasse);
}

KleinFeld::~KleinFeld()
{
    TRACE_ENT(kKlasse, "~KleinFeld");
    // A marked field that is destroyed takes its mark with it without passing through setzeMarke,
    // so the count moves here. Fields with imGrossfeld unset leave it alone.
    if (imGrossfeld && Geaendert != 0) ++sMarkenstand;
    TRACE_LEV(kKlasse);
}

// Sets the base part, the segment number and the mark here because kopiereInhalt leaves them out.
// The mark goes through setzeMarke instead of being assigned directly. Assigning a field to itself
// changes nothing.
const KleinFeld& KleinFeld::operator=(const KleinFeld& aKleinFeld)
{
    TRACE_ENT(kKlasse, "operator=");
    if (this != &aKleinFeld) {
        Feld::operator=(aKleinFeld);
        dieSegmentNr = aKleinFeld.dieSegmentNr;
        setzeMarke(aKleinFeld.Geaendert);
        kopiereInhalt(aKleinFeld);
    }
    TRACE_LEV(kKlasse);
    return *this;
}

// Returns 0 when the compared members match and 1 when they differ, in the manner of strcmp, so a
// caller must not read the result as a truth value for equality. The side bitfields, the flags for
// Bruecke, Strasse and Tunnel, and the mark take no part.
int KleinFeld::operator==(const KleinFeld& aKleinFeld)
{
    TRACE_ENT(kKlasse, "operator==");
    int ergebnis = 1;
    if (Xpos == aKleinFeld.Xpos && Ypos == aKleinFeld.Ypos && Size == aKleinFeld.Size &&
        dieBauwerksart == aKleinFeld.dieBauwerksart && dieGelaendeart == aKleinFeld.dieGelaendeart &&
        dieSegmentNr == aKleinFeld.dieSegmentNr &&
        std::strncmp(derFeldname, aKleinFeld.derFeldname, sizeof(MString)) == 0 &&
        std::strncmp(dieProvinz, aKleinFeld.dieProvinz, sizeof(MString)) == 0 &&
        std::strncmp(dasReich, aKleinFeld.dasReich, sizeof(MString)) == 0)
        ergebnis = 0;
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Side 3 turns 1 into 1 | 4 = 5. Setting a bit that is already set changes nothing.
void KleinFeld::setBit(const short& SeitenNr, unsigned short& Bitfeld)
{
    TRACE_ENT(kKlasse, "setBit");
    Bitfeld = static_cast<unsigned short>(Bitfeld | SeitenMaske(SeitenNr));
    TRACE_LEV(kKlasse);
}

// Side 3 turns 5 into 5 & ~4 = 1. Clearing a bit that is already clear changes nothing.
void KleinFeld::delBit(const short& SeitenNr, unsigned short& Bitfeld)
{
    TRACE_ENT(kKlasse, "delBit");
    Bitfeld = static_cast<unsigned short>(Bitfeld & ~SeitenMaske(SeitenNr));
    TRACE_LEV(kKlasse);
}

// Toggles the side, so a second call with the same number restores the old value: 5 becomes 1,
// then 5 again.
void KleinFeld::changeBit(const short& SeitenNr, unsigned short& Bitfeld)
{
    TRACE_ENT(kKlasse, "changeBit");
    Bitfeld = static_cast<unsigned short>(Bitfeld ^ SeitenMaske(SeitenNr));
    TRACE_LEV(kKlasse);
}

// Side 1 is the rightmost character: the value 5 becomes "000101". Only six characters are written
// and no terminator, so the caller must pass a buffer that already has a zero behind them, as
// KleinFeld::WriteFile does.
int KleinFeld::Bit2String(unsigned short Bitfeld, MString& BitString)
{
    TRACE_ENT(kKlasse, "Bit2String");
    std::memcpy(BitString, "000000", 6);
    for (int i = 5; i >= 0; --i) {
        if (Bitfeld & 1u)
            BitString[i] = '1';
        Bitfeld = static_cast<unsigned short>(Bitfeld >> 1);
    }
    TRACE_LEV(kKlasse);
    return 1;
}

// The inverse of Bit2String: wert doubles from right to left, so "000101" gives 1 + 4 = 5. A
// character other than '0' or '1' adds no bit and makes the result 0, yet the loop goes on and the
// valid bits are kept.
int KleinFeld::String2Bit(MString& BitString, unsigned short& Bitfeld)
{
    TRACE_ENT(kKlasse, "String2Bit");
    Bitfeld = 0;
    int ergebnis = 1;
    size_t laenge = strnlen(BitString, sizeof(MString));
    if (laenge < 6) {
        std::snprintf(Message, sizeof Message, "BitString zu klein: %d ", static_cast<int>(laenge));
        TRACE_ERR(kKlasse, Message);
        ergebnis = 0;
    }
    unsigned short wert = 1;
    for (int i = 5; i >= 0; --i) {
        if (BitString[i] == '1') {
            Bitfeld = static_cast<unsigned short>(Bitfeld | wert);
        } else if (BitString[i] != '0') {
            std::snprintf(Message, sizeof Message, "Unerlaubtes Stringzeichen!%c", BitString[i]);
            TRACE_ERR(kKlasse, Message);
            ergebnis = 0;
        }
        wert = static_cast<unsigned short>(wert << 1);
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Accepts exactly six characters, each '0' or '1'. A longer text is refused at once. A shorter one
// fails in the loop, because its terminator is neither digit: "0101" is caught at index 4.
int KleinFeld::istBitfeld(MString& Teststring)
{
    TRACE_ENT(kKlasse, "istBitfeld");
    // The buffer need not be terminated; the records show at most its 30 bytes.
    char text[sizeof(MString) + 1];
    std::memcpy(text, Teststring, sizeof(MString));
    text[sizeof(MString)] = '\0';
    int ergebnis = 1;
    if (std::strlen(text) > 6) {
        std::snprintf(Message, sizeof Message, "String zu lang!%s", text);
        TRACE_ERR(kKlasse, Message);
        TRACE_LEV(kKlasse);
        return 0;
    }
    for (int i = 0; i < 6; ++i) {
        if (Teststring[i] != '0' && Teststring[i] != '1') {
            std::snprintf(Message, sizeof Message, "String ungueltig!: %s", text);
            TRACE_ERR(kKlasse, Message);
            ergebnis = 0;
        }
    }
    TRACE_LEV(kKlasse);
    return ergebnis;
}

// Only computes the flipped value, 0 to 1 and anything else to 0. Storing it is up to the caller.
int KleinFeld::changeFlag(const short& OrgFlag)
{
    TRACE_ENT(kKlasse, "changeFlag");
    int ergebnis = (OrgFlag == 0) ? 1 : 0;
    TRACE_LEV(kKlasse);
    return ergebnis;
}
