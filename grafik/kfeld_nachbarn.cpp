// Neighbours of a small field and what is drawn between it and them.
#include "KFeld.h"
#include "trace.h"

_xycoord KleinFeld::RechneNachbarpos(const unsigned short& Seite)
{
    TRACE_ENT("KleinFeld", "RechneNachbarpos");
    (void)Seite;
    // Both coordinates are set here, so the copy handed back is defined for every Seite, even one
    // outside 0 to 5.
    _xycoord Nachbarcoord = {0, 0};
    TRACE_LEV("KleinFeld");
    return Nachbarcoord;
}

// Callers must test each slot for null before using it, as all six are cleared and what they held
// before is lost.
void KleinFeld::GibNachbarFelder(KleinFeld* (&dieNachbarn)[6])
{
    TRACE_ENT("KleinFeld", "GibNachbarFelder");
    // The loop variable is a reference to the pointer: a plain copy would leave the caller's array
    // unchanged.
    for (KleinFeld*& einNachbar : dieNachbarn) {
        einNachbar = nullptr;
    }
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawBorder()
{
    TRACE_ENT("KleinFeld", "DrawBorder");
    TRACE_LEV("KleinFeld");
}

void KleinFeld::CheckVerbindung()
{
    TRACE_ENT("KleinFeld", "CheckVerbindung");
    TRACE_LEV("KleinFeld");
}

void KleinFeld::DrawVerbindung(const _xycoord& Pos2, const short& Seite, unsigned short eineFarbe,
                               const unsigned short& Fuellen)
{
    TRACE_ENT("KleinFeld", "DrawVerbindung");
    (void)Pos2;
    (void)Seite;
    (void)eineFarbe;
    (void)Fuellen;
    TRACE_LEV("KleinFeld");
}
