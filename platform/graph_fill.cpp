// Polygons and the border flood fill.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "graph.h"
#include "graph_state.h"

namespace gfx {

using detail::pixels;
using detail::surface;

namespace {

// Scratch space kept between calls: the map fills hundreds of figures per key.
std::vector<uint8_t> coverage;
std::vector<double> crossings;

// Marks the pixels of the filled polygon (even-odd interior sampled at pixel
// centres, plus the pixels of its outline) in a buffer over the clipped
// bounding box, then paints them row by row through the fill mask.
void fillPolygon(const int* xs, const int* ys, int count) {
    const detail::Surface& s = surface;
    const int left = std::max(*std::min_element(xs, xs + count), s.clipX1);
    const int right = std::min(*std::max_element(xs, xs + count), s.clipX2);
    const int top = std::max(*std::min_element(ys, ys + count), s.clipY1);
    const int bottom = std::min(*std::max_element(ys, ys + count), s.clipY2);
    if (left > right || top > bottom) return;
    const int w = right - left + 1, h = bottom - top + 1;
    coverage.assign(static_cast<size_t>(w) * h, 0);
    uint8_t* cov = coverage.data();

    for (int y = top; y <= bottom; ++y) {
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const int j = i + 1 == count ? 0 : i + 1;
            const int ya = ys[i], yb = ys[j];
            if (ya == yb || y < std::min(ya, yb) || y >= std::max(ya, yb)) continue;
            crossings.push_back(xs[i] + static_cast<double>(y - ya) * (xs[j] - xs[i]) / (yb - ya));
        }
        std::sort(crossings.begin(), crossings.end());
        uint8_t* row = cov + static_cast<size_t>(y - top) * w;
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const double a = std::ceil(crossings[k]), b = std::floor(crossings[k + 1]);
            const int from = a < left ? left : static_cast<int>(a);
            const int to = b > right ? right : static_cast<int>(b);
            if (from <= to) std::memset(row + (from - left), 1, static_cast<size_t>(to - from + 1));
        }
    }
    for (int i = 0; i < count; ++i) {
        const int j = i + 1 == count ? 0 : i + 1;
        detail::forEachLinePixel(xs[i], ys[i], xs[j], ys[j], [&](int x, int y) {
            if (x >= left && x <= right && y >= top && y <= bottom) {
                cov[static_cast<size_t>(y - top) * w + (x - left)] = 1;
            }
        });
    }
    for (int y = top; y <= bottom; ++y) {
        const uint8_t* row = cov + static_cast<size_t>(y - top) * w;
        int x = 0;
        while (x < w) {
            if (!row[x]) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < w && row[x]) ++x;
            detail::fillSpan(y, left + start, left + x - 1);
        }
    }
}

// Visit marks of the flood fill over the whole screen. A pixel is visited in
// the current fill when its mark equals the fill's epoch, so nothing needs
// clearing between fills.
std::vector<uint32_t> visitMarks;
uint32_t epoch = 0;

struct Seed {
    int x, y;
};
std::vector<Seed> seeds;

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
    if (pixels[sy * kWidth + sx] == border) return 0;

    if (visitMarks.empty()) visitMarks.assign(static_cast<size_t>(kWidth) * kHeight, 0);
    if (++epoch == 0) {
        std::fill(visitMarks.begin(), visitMarks.end(), 0);
        epoch = 1;
    }
    uint32_t* marks = visitMarks.data();
    const uint32_t mark = epoch;
    auto open = [&](int i) { return marks[i] != mark && pixels[i] != border; };

    seeds.clear();
    seeds.push_back({sx, sy});
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        const int rowStart = seed.y * kWidth;
        if (!open(rowStart + seed.x)) continue;
        int left = seed.x, right = seed.x;
        while (left > s.clipX1 && open(rowStart + left - 1)) --left;
        while (right < s.clipX2 && open(rowStart + right + 1)) ++right;
        for (int i = rowStart + left; i <= rowStart + right; ++i) marks[i] = mark;
        // Painting now is safe: only unvisited pixels are tested from here on.
        detail::fillSpan(seed.y, left, right);
        for (int ny = seed.y - 1; ny <= seed.y + 1; ny += 2) {
            if (ny < s.clipY1 || ny > s.clipY2) continue;
            const int nrow = ny * kWidth;
            bool inRun = false;
            for (int nx = left; nx <= right; ++nx) {
                const bool o = open(nrow + nx);
                if (o && !inRun) seeds.push_back({nx, ny});
                inRun = o;
            }
        }
    }
    return 1;
}

}  // namespace gfx
