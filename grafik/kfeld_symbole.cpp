// The symbols on a small field: buildings, mines, quarries and side features.
#include "KFeld.h"
#include "trace.h"

// The kind of building comes in as an argument; the field's own dieBauwerksart is neither read nor
// changed.
void KleinFeld::DrawBauwerk(Bauwerksart eineBauwerksart)
{
    TRACE_ENT("KleinFeld", "DrawBauwerk");
    (void)eineBauwerksart;
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawRandBauwerk(const unsigned short& einBitfeld, unsigned short eineFarbe,
                                const unsigned short& Fill)
{
    TRACE_ENT("KleinFeld", "DrawRandBauwerk");
    (void)einBitfeld;
    (void)eineFarbe;
    (void)Fill;
    // TRACE_LEV names the class but no method, so it must stay the last step: a return placed
    // before it would leave the entry record without its exit.
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawBauwerksrand(const unsigned short& eineSeite)
{
    TRACE_ENT("KleinFeld", "DrawBauwerksrand");
    (void)eineSeite;
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawMiene(const short& Mienengroesse)
{
    TRACE_ENT("KleinFeld", "DrawMiene");
    (void)Mienengroesse;
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawSteinbruch(const short& Steinbruchgroesse)
{
    TRACE_ENT("KleinFeld", "DrawSteinbruch");
    (void)Steinbruchgroesse;
    TRACE_LEV("KleinFeld");
}

// ParaKoordinaten keeps whatever the caller put in, for every einStart, so it must be filled
// before the call if it is read afterwards.
void KleinFeld::berechneParallelogramm(Koordinaten& ParaKoordinaten, const unsigned short& einStart)
{
    TRACE_ENT("KleinFeld", "berechneParallelogramm");
    (void)ParaKoordinaten;
    (void)einStart;
    TRACE_LEV("KleinFeld");
}
