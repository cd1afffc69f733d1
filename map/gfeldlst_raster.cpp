// Big fields placed by their grid offset from one big field, for those the
// walks from neighbour to neighbour cannot reach.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "basis.h"

namespace {

uint32_t Schluessel(short X, short Y) {
    return static_cast<uint32_t>(static_cast<uint16_t>(X)) << 16 | static_cast<uint16_t>(Y);
}

struct Versatz {
    short X;
    short Y;
};
constexpr Versatz kNachbarn[6] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};

}  // namespace

void GFeldListe::PlatziereUnverbundene(GrossFeld* dasFeld) {
    // The big field of a position is the last one entered with it, as for Suchen.
    std::unordered_map<uint32_t, GFeldListElem*> nachPos;
    size_t Anzahl = 0;
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger, ++Anzahl) {
        const GFPos& p = e->derEintrag->GibGFPos();
        nachPos[Schluessel(p.X, p.Y)] = e;
    }
    std::unordered_set<const GFeldListElem*> erreicht;
    std::vector<GFPos> offen{dasFeld->GibGFPos()};
    erreicht.insert(nachPos[Schluessel(offen[0].X, offen[0].Y)]);
    while (!offen.empty()) {
        const GFPos p = offen.back();
        offen.pop_back();
        for (const Versatz& v : kNachbarn) {
            const GFPos n{static_cast<short>(p.X + v.X), static_cast<short>(p.Y + v.Y)};
            const auto gefunden = nachPos.find(Schluessel(n.X, n.Y));
            if (gefunden != nachPos.end() && erreicht.insert(gefunden->second).second)
                offen.push_back(n);
        }
    }
    if (erreicht.size() == Anzahl) return;

    // The offset of grid position (X, Y) from the middle: 12 w per column
    // to the right, each column H lower than the one to its left, 2 H per row.
    short XAbweichung = 0, w = 0;
    double s = 0.0;
    dasFeld->GibKleinfeld(0)->BerechneAbweichungen(XAbweichung, w, s);
    const int64_t H = toShort(6.0 * s);
    int32_t MX, MY;
    GibEchtePos(dasFeld, MX, MY);
    const GFPos& M = dasFeld->GibGFPos();
    const double dieSize = dasFeld->GibSize();
    for (GFeldListElem* e = derAnker; e != nullptr; e = e->derNachfolger) {
        if (erreicht.count(e) != 0) continue;
        const GFPos& p = e->derEintrag->GibGFPos();
        const int64_t dX = int64_t{p.X} - M.X, dY = int64_t{p.Y} - M.Y;
        const int64_t X = MX + dX * 12 * w;
        const int64_t Y = MY + dX * H + dY * 2 * H;
        e->derEintrag->SetSize(dieSize);
        Platzieren(e, static_cast<int32_t>(std::clamp<int64_t>(X, INT32_MIN / 2, INT32_MAX / 2)),
                   static_cast<int32_t>(std::clamp<int64_t>(Y, INT32_MIN / 2, INT32_MAX / 2)), 1.0);
    }
}
