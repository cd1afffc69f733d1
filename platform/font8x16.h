// The 8 x 16 glyphs of the text cells, indexed by ISO 8859-1 code.
#pragma once

#include <cstdint>

namespace gfx {

extern const uint8_t kFont8x16[256][16];

}  // namespace gfx
