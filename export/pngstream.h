// An indexed PNG of the 16 palette colours, written row by row.
#pragma once

#include <cstdint>
#include <cstdio>

namespace worldexport {

class PngStream {
public:
    PngStream() = default;
    ~PngStream();
    PngStream(const PngStream&) = delete;
    PngStream& operator=(const PngStream&) = delete;

    // Rows of `width` pixels, 4 bits each, two a byte, the left one high.
    bool begin(std::FILE* file, uint32_t width, uint32_t height);
    bool row(const uint8_t* packed);
    bool end();

private:
    struct State;
    State* s_ = nullptr;
};

}  // namespace worldexport
