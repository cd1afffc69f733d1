// Golden-image checks: the framebuffer against a PNG in tests/fixtures.
//
// Pictures are compared as palette indices, not as PNG bytes. On a mismatch
// <name>-ACTUAL.png is written into the working directory. A missing fixture
// is written from the current framebuffer (and the check passes with a
// note); `WK_UPDATE_FIXTURES=1 ctest --test-dir build` rewrites them all.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Decodes a 640 x 480 PNG and maps every pixel back to its palette index.
// False when the file cannot be read, has another size, or holds a colour
// outside the palette.
bool readPngIndices(const std::string& path, std::vector<uint8_t>& out);

::testing::AssertionResult matchesFixture(const std::string& name);
