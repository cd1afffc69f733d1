// The six neighbours of a grid position, in the order every walk uses:
// neighbour i and neighbour (i + 3) % 6 lie opposite each other.
#pragma once

namespace nachbarschaft {

struct Versatz {
    short X;
    short Y;
};
constexpr Versatz kNachbarn[6] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 0}, {1, -1}, {0, -1}};

constexpr int gegenueber(int i) { return (i + 3) % 6; }

static_assert(kNachbarn[0].X == -kNachbarn[gegenueber(0)].X &&
              kNachbarn[1].Y == -kNachbarn[gegenueber(1)].Y &&
              kNachbarn[2].Y == -kNachbarn[gegenueber(2)].Y);

}  // namespace nachbarschaft
