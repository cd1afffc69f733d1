/*
 * Parses key scripts for tests and reports a refusal as a non-fatal failure, so the calling test
 * runs on with whatever keys holds.
 */
#include "support_keys.h"

#include <gtest/gtest.h>

bool parsedKeys(const std::string& text, platform::KeyScript& keys) {
    keys.clear();
    std::string error;
    if (platform::parseKeyScript(text, keys, error)) return true;
    ADD_FAILURE() << "key script refused: " << error << "\n" << text;
    return false;
}

platform::KeyScript parsedKeys(const std::string& text) {
    platform::KeyScript keys;
    parsedKeys(text, keys);
    return keys;
}
