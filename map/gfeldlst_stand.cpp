// Whether the map holds unsaved changes, asked without trace records, so
// that asking after every key leaves the trace log as it was.
#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"

bool GFeldListe::ungesichert() const {
    for (const GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
        for (short i = 0; i < GrossFeld::kAnzahlKleinfelder; ++i)
            if (e->derEintrag->GibKleinfeld(i)->getGeaendert() != 0) return true;
    return false;
}
