// A small field on the map, in the colours of the current map mode.
#include "KFeld.h"
#include "trace.h"

KleinFeldausgabe KleinfeldMode = normal;

int KleinFeld::draw(const Ausschnitt& einAusschnitt, const short& Dicke)
{
    TRACE_ENT("KleinFeld", "draw");
    (void)einAusschnitt;
    (void)Dicke;
    TRACE_LEV("KleinFeld");
    return 0;
}
