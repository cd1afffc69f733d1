// The six neighbours of a grid position, in the order every walk uses:
// neighbour i and neighbour (i + 3) % 6 lie opposite each other.
#pragma once

#include <vector>

#include "Typen.h"

namespace nachbarschaft {

struct Versatz {
    short X;
    short Y;
};
constexpr Versatz kNachbarn[6] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};

constexpr int gegenueber(int i) { return (i + 3) % 6; }

static_assert([] {
    for (int i = 0; i < 6; ++i)
        if (kNachbarn[i].X != -kNachbarn[gegenueber(i)].X ||
            kNachbarn[i].Y != -kNachbarn[gegenueber(i)].Y)
            return false;
    return true;
}());

// The grid position of neighbour Richtung of p, in 16 bits as Suchen takes it.
inline GFPos Nachbarpos(const GFPos& p, int Richtung) {
    return {static_cast<short>(p.X + kNachbarn[Richtung].X),
            static_cast<short>(p.Y + kNachbarn[Richtung].Y)};
}

// Asks the memory for the first cache lines of an object the walk will read
// soon (without reading it): the walks reach the elements of big fields in
// grid order, which is no memory order.
inline void vorladen(const void* p) {
    if (p == nullptr) return;
    __builtin_prefetch(p);
    __builtin_prefetch(static_cast<const char*>(p) + 64);
}

// A vector kept from one walk to the next, so that the walks over a large
// map ask the allocator (and the kernel) for no new memory each time. A walk
// that starts while another one holds the vector gets one of its own.
template <typename T>
class Vorrat {
public:
    Vorrat() {
        v_.swap(gehalten());
        v_.clear();
    }
    ~Vorrat() {
        v_.clear();
        gehalten().swap(v_);
    }
    Vorrat(const Vorrat&) = delete;
    Vorrat& operator=(const Vorrat&) = delete;
    std::vector<T>& operator*() { return v_; }
    std::vector<T>* operator->() { return &v_; }

private:
    static std::vector<T>& gehalten() {
        static thread_local std::vector<T> v;
        return v;
    }
    std::vector<T> v_;
};

}  // namespace nachbarschaft
