// Polygons and the border flood fill.
#include <algorithm>
#include <cmath>
#include <vector>

#include "graph.h"
#include "graph_state.h"

namespace gfx {

using detail::pixels;
using detail::surface;

namespace {

// Kept between calls: the map fills hundreds of figures per key.
std::vector<double> crossings;

// Paints the even-odd interior (sampled at pixel centres) row by row, then the
// pixels of the outline, both through the fill mask. Painting a pixel twice
// with the same pen and mask changes nothing, so the two need no merging.
void fillPolygon(const int* xs, const int* ys, int count) {
    const detail::Surface& s = surface;
    const int top = std::max(*std::min_element(ys, ys + count), s.clipY1);
    const int bottom = std::min(*std::max_element(ys, ys + count), s.clipY2);
    if (top > bottom || s.clipX1 > s.clipX2) return;
    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            const int ya = ys[i], yb = ys[j];
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            crossings.push_back(xs[i] + static_cast<double>(y - ya) * (xs[j] - xs[i]) / (yb - ya));
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const double a = std::max(std::ceil(crossings[k]), static_cast<double>(s.clipX1));
            const double b = std::min(std::floor(crossings[k + 1]), static_cast<double>(s.clipX2));
            if (a <= b) detail::fillSpan(y, static_cast<int>(a), static_cast<int>(b));
        }
    }
    const uint8_t colour = detail::penColour();
    for (int i = 0; i < count; ++i) {
        const int j = i + 1 == count ? 0 : i + 1;
        detail::forEachLinePixel(xs[i], ys[i], xs[j], ys[j], [&](int x, int y) {
            if (detail::inClip(x, y) && (!s.hasMask || (s.mask[y & 7] & (0x80 >> (x & 7))))) {
                detail::put(x, y, colour);
            }
        });
    }
}

// Visit marks of the flood fill over the whole screen. A pixel is visited in
// the current fill when its mark equals the fill's epoch, so nothing needs
// clearing between fills.
std::vector<uint16_t> visitMarks;
uint16_t epoch = 0;

// A filled run of a row, and the direction of the row to scan next to it.
struct Run {
    int y, left, right, dy;
};
std::vector<Run> runs;

}  // namespace

short _polygon(short flag, const _xycoord* points, short count) {
    if ((flag != kOutline && flag != kFill) || !points || count < 1) return 0;
    int xs[256], ys[256];
    std::vector<int> bigX, bigY;
    int* px = xs;
    int* py = ys;
    if (count > 256) {
        bigX.resize(count);
        bigY.resize(count);
        px = bigX.data();
        py = bigY.data();
    }
    for (int i = 0; i < count; ++i) {
        px[i] = surface.originX + points[i].xcoord;
        py[i] = surface.originY + points[i].ycoord;
    }
    if (flag == kFill) {
        fillPolygon(px, py, count);
    } else {
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            detail::drawLine(px[i], py[i], px[j], py[j]);
        }
    }
    return 1;
}

short _floodfill(short x, short y, short boundary) {
    const detail::Surface& s = surface;
    const int sx = s.originX + x, sy = s.originY + y;
    if (!detail::inClip(sx, sy)) return 0;
    const int border = boundary;
    const int stride = s.width;
    if (pixels[static_cast<size_t>(sy) * stride + sx] == border) return 0;

    const size_t area = static_cast<size_t>(stride) * s.height;
    if (visitMarks.size() != area) {
        visitMarks.assign(area, 0);
        epoch = 0;
    }
    if (++epoch == 0) {
        std::fill(visitMarks.begin(), visitMarks.end(), 0);
        epoch = 1;
    }
    uint16_t* marks = visitMarks.data();
    const uint16_t mark = epoch;
    auto open = [&](size_t i) { return marks[i] != mark && pixels[i] != border; };

    auto fillRun = [&](int y, int left, int right) {
        const size_t row = static_cast<size_t>(y) * stride;
        for (size_t i = row + left; i <= row + right; ++i) marks[i] = mark;
        // Painting now is safe: only unvisited pixels are tested from here on.
        detail::fillSpan(y, left, right);
    };
    int left = sx, right = sx;
    const size_t seedRow = static_cast<size_t>(sy) * stride;
    while (left > s.clipX1 && open(seedRow + left - 1)) --left;
    while (right < s.clipX2 && open(seedRow + right + 1)) ++right;
    fillRun(sy, left, right);
    runs.clear();
    runs.push_back({sy, left, right, 1});
    runs.push_back({sy, left, right, -1});
    // Each run scans the row beside it once. Back towards the row it came
    // from it only scans where it reaches past its parent: under the parent
    // every pixel is visited already.
    while (!runs.empty()) {
        const Run parent = runs.back();
        runs.pop_back();
        const int y = parent.y + parent.dy;
        if (y < s.clipY1 || y > s.clipY2) continue;
        const size_t row = static_cast<size_t>(y) * stride;
        int x = parent.left;
        while (x <= parent.right) {
            if (!open(row + x)) {
                ++x;
                continue;
            }
            int l = x, r = x;
            if (x == parent.left)
                while (l > s.clipX1 && open(row + l - 1)) --l;
            while (r < s.clipX2 && open(row + r + 1)) ++r;
            fillRun(y, l, r);
            runs.push_back({y, l, r, parent.dy});
            if (l < parent.left) runs.push_back({y, l, parent.left - 1, -parent.dy});
            if (r > parent.right) runs.push_back({y, parent.right + 1, r, -parent.dy});
            x = r + 2;
        }
    }
    return 1;
}

}  // namespace gfx
