// Big fields placed by their grid offset from one big field, for those the
// walks from neighbour to neighbour cannot reach.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"
#include "nachbarschaft.h"

void GFeldListe::PlatziereUnverbundene(GrossFeld* dasFeld) {
    // Neighbourhood is symmetric: when every element was reached from one big
    // field and no element or grid position changed since, every element is
    // reached from any big field of the map as well.
    const bool gleicheKarte = !sSchlicht && dieVerbundenen.Posstand == GrossFeld::Posstand() &&
                              dieVerbundenen.Anzahl == dieElemente.size();
    if (gleicheKarte && Finde(dasFeld->GibGFPos()) != nullptr) return;
    dieVerbundenen = {};
    // The big field of a position is the last one entered with it, as for Suchen.
    nachbarschaft::Vorrat<char> Vorrat;
    std::vector<char>& erreicht = *Vorrat;
    erreicht.assign(dieElemente.size(), 0);
    size_t Anzahl = 0;
    auto erreiche = [&](const GFeldListElem* e) {
        if (e == nullptr) return false;
        char& schon = erreicht[e->dieNummer];
        if (schon != 0) return false;
        schon = 1;
        ++Anzahl;
        return true;
    };
    // A position's neighbours are its element's, from the rows or looked up.
    const bool mitZeilen = NachbarnPruefen();
    auto Nachbar = [&](const GFeldListElem* e, int i) {
        return mitZeilen ? e->dieNachbarn[i]
                         : ElemBei(nachbarschaft::Nachbarpos(e->derEintrag->GibGFPos(), i));
    };
    std::vector<const GFeldListElem*> offen;
    if (const GFeldListElem* e = ElemBei(dasFeld->GibGFPos()); erreiche(e)) offen.push_back(e);
    while (!offen.empty()) {
        const GFeldListElem* e = offen.back();
        offen.pop_back();
        for (int i = 0; i < 6; ++i)
            if (const GFeldListElem* n = Nachbar(e, i); erreiche(n)) offen.push_back(n);
    }
    if (Anzahl == dieElemente.size()) {
        dieVerbundenen = {GrossFeld::Posstand(), Anzahl};
        return;
    }

    // The offset of grid position (X, Y) from the middle: 12 w per column
    // to the right, each column H lower than the one to its left, 2 H per row.
    short XAbweichung = 0, w = 0;
    double s = 0.0;
    dasFeld->KleinfeldAbweichungen(XAbweichung, w, s);
    const int64_t H = toShort(6.0 * s);
    int32_t MX, MY;
    GibEchtePos(dasFeld, MX, MY);
    const GFPos& M = dasFeld->GibGFPos();
    const double dieSize = dasFeld->GibSize();
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) {
        if (erreicht[e->dieNummer] != 0) continue;
        const GFPos& p = e->derEintrag->GibGFPos();
        const int64_t dX = int64_t{p.X} - M.X, dY = int64_t{p.Y} - M.Y;
        const int64_t X = MX + dX * 12 * w;
        const int64_t Y = MY + dX * H + dY * 2 * H;
        e->derEintrag->SetSize(dieSize);
        Platzieren(e, static_cast<int32_t>(std::clamp<int64_t>(X, INT32_MIN / 2, INT32_MAX / 2)),
                   static_cast<int32_t>(std::clamp<int64_t>(Y, INT32_MIN / 2, INT32_MAX / 2)), 1.0);
        if (!sSchlicht) BereichAuffrischen(e);
    }
}
