// The record line of a small field in its big field's file.
#include "KFeld.h"

#include <cstring>

#include "trace.h"

namespace {
// Shared by the trace calls below, so that entry and exit records carry the same class label.
const char* const kKlasse = "KleinFeld";
}

// Starts the field unbuilt, with undefined terrain and every side feature at 0; einPuffer is not
// read, so its content has no effect on the result.
KleinFeld::KleinFeld(char* einPuffer)
    : Feld(), dieBauwerksart(unbebaut), dieGelaendeart(undef), dieSegmentNr(0), Geaendert(0),
      derFluss(0), derKanal(0), derWall(0), dieBruecke(0), dieStrasse(0), derTunnel(0)
{
    TRACE_ENT(kKlasse, "Konstruktor2");
    (void)einPuffer;
    kopiereName(derFeldname, InitialString);
    kopiereName(dieProvinz, InitialString);
    kopiereName(dasReich, InitialString);
    TRACE_LEV(kKlasse);
}

// Gives -1 and leaves aFile untouched, so the stream's position does not move.
int KleinFeld::WriteFile(FILE* aFile)
{
    TRACE_ENT(kKlasse, "WriteFile");
    (void)aFile;
    TRACE_LEV(kKlasse);
    return -1;
}

int KleinFeld::ReadFile(FILE*)
{
    TRACE_ENT(kKlasse, "ReadFile");
    TRACE_LEV(kKlasse);
    return 0;
}

// Traces under the same label as the overload without the number, so the records don't tell the
// two apart.
int KleinFeld::ReadFile(FILE*, int)
{
    TRACE_ENT(kKlasse, "ReadFile");
    TRACE_LEV(kKlasse);
    return 0;
}

int KleinFeld::TestFile(char* einPuffer, const int& Zaehler)
{
    TRACE_ENT(kKlasse, "TestFile");
    (void)einPuffer;
    (void)Zaehler;
    TRACE_LEV(kKlasse);
    return 0;
}

// The reference to an array of 12 makes the compiler refuse a test field of another length.
int KleinFeld::FuelleTestfeld(char* einPuffer, MString (&einTestFeld)[12], const int& Zaehler)
{
    TRACE_ENT(kKlasse, "FuelleTestfeld");
    (void)einPuffer;
    (void)einTestFeld;
    (void)Zaehler;
    TRACE_LEV(kKlasse);
    return 0;
}
