// The neighbour rows beside the map's list: for each element the elements
// Suchen finds at its six neighbour positions, so that the walks over the
// whole map make no position lookup per step.
#include <typeinfo>

#include "GFeld.h"
#include "GFeldlst.h"
#include "nachbarschaft.h"

using nachbarschaft::Nachbarpos;

GFeldListElem* GFeldListe::ElemBei(const GFPos& einePos) const {
    GrossFeld* g = Finde(einePos);
    return g != nullptr ? GibElem(g) : nullptr;
}

GrossFeld* GFeldListe::NachbarSuchen(GrossFeld* einFeld, short XVersatz, short YVersatz,
                                     const GFeldListElem* dasElem, int Richtung,
                                     GFeldListElem*& Nachbar) {
    if (dasElem != nullptr) {
        Nachbar = dasElem->dieNachbarn[Richtung];
        return SuchenBekannt(Nachbar != nullptr ? Nachbar->derEintrag : nullptr);
    }
    const GFPos p = einFeld->GibGFPos();
    GrossFeld* g = Suchen(static_cast<short>(p.X + XVersatz), static_cast<short>(p.Y + YVersatz));
    Nachbar = g != nullptr ? GibElem(g) : nullptr;
    return g;
}

bool GFeldListe::NachbarnPruefen() {
    // A derived list may find other big fields than the index does.
    if (sSchlicht || typeid(*this) != typeid(GFeldListe)) return false;
    if (!dieNachbarschaft.gebaut || dieNachbarschaft.Posstand != GrossFeld::Posstand())
        NachbarnAufbauen();
    return dieNachbarschaft.gueltig;
}

void GFeldListe::NachbarnAufbauen() {
    dieNachbarschaft = {true, true, GrossFeld::Posstand()};
    // Of two elements at one position Suchen finds only the later one.
    for (GFeldListElem* e : dieElemente)
        if (GibElem(Finde(e->derEintrag->GibGFPos())) != e) {
            dieNachbarschaft.gueltig = false;
            return;
        }
    for (GFeldListElem* e : dieElemente)
        for (int i = 0; i < 6; ++i)
            e->dieNachbarn[i] = ElemBei(Nachbarpos(e->derEintrag->GibGFPos(), i));
}

void GFeldListe::NachbarnNachtragen(GFeldListElem* einElem, bool PosWarBelegt) {
    Nachbarschaft& n = dieNachbarschaft;
    if (!n.gebaut || !n.gueltig || n.Posstand != GrossFeld::Posstand()) return;
    if (PosWarBelegt) {
        n.gueltig = false;
        return;
    }
    const GFPos p = einElem->derEintrag->GibGFPos();
    for (int i = 0; i < 6; ++i) {
        GFeldListElem* Nachbar = ElemBei(Nachbarpos(p, i));
        einElem->dieNachbarn[i] = Nachbar;
        if (Nachbar != nullptr) Nachbar->dieNachbarn[nachbarschaft::gegenueber(i)] = einElem;
    }
}

void GFeldListe::VorladenFrei(const GFeldListElem* einElem) const {
    for (const GFeldListElem* n : einElem->dieNachbarn)
        if (n != nullptr && n->schlichtesFeld && n->dieFlagge.Wert(&dieFlaggen) == 0)
            nachbarschaft::vorladen(n->derEintrag);
}
