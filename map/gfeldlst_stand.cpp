// Whether the map holds unsaved changes, asked without trace records, so
// that asking after every key leaves the trace log as it was.
#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"

bool GFeldListe::ungesichert() const {
    for (const GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger)
        if (e->derEintrag->hatAenderungen()) return true;
    return false;
}
