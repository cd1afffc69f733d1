#include <gtest/gtest.h>

#include "backend.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests draw into the framebuffer without a window.
    platform::useHeadless();
    return RUN_ALL_TESTS();
}
