// A copy of the whole surface, put back later unchanged.
#include <vector>

#include "graph_state.h"

namespace gfx {

struct SurfaceCopy::Saved {
    detail::Surface state;
    std::vector<uint8_t> pixels;
};

SurfaceCopy::SurfaceCopy() : saved_(std::make_unique<Saved>()) {
    saved_->state = detail::surface;
    const size_t n = size_t(detail::surface.width) * size_t(detail::surface.height);
    saved_->pixels.assign(detail::pixels, detail::pixels + n);
}

SurfaceCopy::~SurfaceCopy() = default;

bool SurfaceCopy::restore() const {
    detail::Surface& now = detail::surface;
    if (now.width != saved_->state.width || now.height != saved_->state.height) return false;
    // The display stays as it is, and the picture counts as changed, so that
    // a window shows it again.
    const uint64_t generation = now.generation + 1;
    const bool graphics = now.graphics;
    now = saved_->state;
    now.generation = generation;
    now.graphics = graphics;
    std::copy(saved_->pixels.begin(), saved_->pixels.end(), detail::pixels);
    return true;
}

}  // namespace gfx
