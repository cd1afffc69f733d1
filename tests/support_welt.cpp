/*
 * Grows a map outwards from one loaded field by breadth-first search, so that a field being
 * created has its neighbour g in the list already.
 */
#include "support_welt.h"

#include <cstdlib>
#include <deque>
#include <set>
#include <utility>

#include "GFeld.h"
#include "GFeldlst.h"

void bauWelt(int radius) {
    static constexpr short kNachbarn[6][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};
    auto abstand = [](int dx, int dy) {
        // Hexagonal step distance: (1, -1) gives (1+1+0)/2 = 1, while (1, 1) gives (1+1+2)/2 = 2.
        return (std::abs(dx) + std::abs(dy) + std::abs(dx + dy)) / 2;
    };
    GrossFeld* mitte = dieListe.Suchen(10, 10);
    if (mitte == nullptr) std::abort();
    std::deque<GrossFeld*> offen{mitte};
    std::set<std::pair<short, short>> gesehen{{10, 10}};
    while (!offen.empty()) {
        GrossFeld* g = offen.front();
        offen.pop_front();
        const GFPos p = g->GibGFPos();
        for (const auto& v : kNachbarn) {
            const short X = static_cast<short>(p.X + v[0]), Y = static_cast<short>(p.Y + v[1]);
            if (abstand(X - 10, Y - 10) > radius) continue;
            // Marking on first sight queues each position once. Fields that were already loaded
            // are queued too, so the search passes through them.
            if (!gesehen.insert({X, Y}).second) continue;
            if (dieListe.Suchen(X, Y) == nullptr) dieListe.anlegen(g, v[0], v[1]);
            offen.push_back(dieListe.Suchen(X, Y));
        }
    }
}
