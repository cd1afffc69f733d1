// Whether the map holds unsaved changes, asked without trace records, so
// that asking after every key leaves the trace log as it was. The answer is
// kept while no changed flag of any small field can have moved and no big
// field was entered: reading every small field of a large map after every
// key would cost more than the key.
#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"

bool GFeldListe::ungesichert() const {
    Gesichert& g = derGesichertStand;
    if (g.bekannt && g.Markenstand == KleinFeld::Markenstand() && g.Anzahl == dieElemente.size())
        return g.Antwort;
    bool Antwort = false;
    for (const GFeldListElem* e = derAnker; e != nullptr && !Antwort; e = e->derNachfolger)
        Antwort = e->derEintrag->hatAenderungen();
    g = {true, KleinFeld::Markenstand(), dieElemente.size(), Antwort};
    return Antwort;
}
