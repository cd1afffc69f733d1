// Big field: marking its small fields, changing the marked one, the changed state.
#include "GFeld.h"
#include "KFeld.h"
#include "trace.h"

namespace {
const char* const kKlasse = "Grossfeld";
}

// Returns the index of the first small field that holds aktPos. On a miss it returns -1, and a
// mark set earlier stays as it was.
short GrossFeld::Markieren(const _xycoord& aktPos) {
    TRACE_ENT(kKlasse, "Markieren");
    LegeAlleAn();
    for (short i = 0; i < kAnzahlKleinfelder; ++i) {
        if (dieKleinfelder[i]->istEnthalten(aktPos) == -1) continue;
        // The old mark goes before the new one is set. If the marked field is hit again, i equals
        // istMarkiert, and the reverse order would finish with Entmarkieren on the very field just
        // marked.
        if (istMarkiert != -1) dieKleinfelder[istMarkiert]->Entmarkieren();
        dieKleinfelder[i]->Markieren();
        istMarkiert = i;
        TRACE_LEV(kKlasse);
        return i;
    }
    TRACE_LEV(kKlasse);
    return -1;
}

void GrossFeld::Entmarkieren() {
    TRACE_ENT(kKlasse, "Entmarkieren");
    if (istMarkiert != -1) GibKleinfeld(istMarkiert)->Entmarkieren();
    istMarkiert = -1;
    TRACE_LEV(kKlasse);
}

// Null means that nothing is marked, so the caller has to test the result.
KleinFeld* GrossFeld::GibMarkiertesKleinfeld() const {
    TRACE_ENT(kKlasse, "GibMarkiertesKleinfeld");
    KleinFeld* dasKleinfeld = istMarkiert == -1 ? nullptr : GibKleinfeld(istMarkiert);
    TRACE_LEV(kKlasse);
    return dasKleinfeld;
}

void GrossFeld::AenderMarkiertes(const Gelaendeart& eineGelaendeart) {
    TRACE_ENT(kKlasse, "AenderMarkiertes");
    if (istMarkiert != -1) {
        dieKleinfelder[istMarkiert]->setGelaendeart(eineGelaendeart);
        // GrossFeld::WriteFile returns 0 without writing when geaendert finds this flag 0 in all
        // the small fields.
        dieKleinfelder[istMarkiert]->setGeaendert(1);
    }
    TRACE_LEV(kKlasse);
}

void GrossFeld::AenderMarkiertes(const Bauwerksart& eineBauwerksart) {
    TRACE_ENT(kKlasse, "AenderMarkiertes");
    if (istMarkiert != -1) dieKleinfelder[istMarkiert]->setBauwerksart(eineBauwerksart);
    TRACE_LEV(kKlasse);
}

// Feldflag picks the setter: 1 for Fluss, 2 for Kanal, 3 for Wall. Any other value changes nothing
// and leaves an error in the trace. Without a marked field the call does nothing, whatever
// Feldflag holds.
void GrossFeld::AenderMarkiertes(const unsigned short& einBitfeld, const unsigned short& Feldflag) {
    TRACE_ENT(kKlasse, "AenderMarkiertes");
    if (istMarkiert != -1) {
        KleinFeld* dasKleinfeld = dieKleinfelder[istMarkiert];
        switch (Feldflag) {
            case 1:
                dasKleinfeld->setFluss(einBitfeld);
                break;
            case 2:
                dasKleinfeld->setKanal(einBitfeld);
                break;
            case 3:
                dasKleinfeld->setWall(einBitfeld);
                break;
            default:
                TRACE_ERR(kKlasse, "undefined case");
                break;
        }
    }
    TRACE_LEV(kKlasse);
}

// Gives the same answer as geaendert, but is const and leaves no trace records.
bool GrossFeld::hatAenderungen() const {
    for (const KleinFeld* einKleinfeld : dieKleinfelder)
        if (einKleinfeld->getGeaendert() != 0) return true;
    return false;
}

// Stops at the first small field with a mark. GrossFeld::WriteFile asks here before it touches the
// disk.
int GrossFeld::geaendert() {
    TRACE_ENT(kKlasse, "geaendert");
    for (KleinFeld* einKleinfeld : dieKleinfelder) {
        if (einKleinfeld->getGeaendert() != 0) {
            TRACE_LEV(kKlasse);
            return 1;
        }
    }
    TRACE_LEV(kKlasse);
    return 0;
}
