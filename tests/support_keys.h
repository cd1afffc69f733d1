// Key scripts in tests: a script the test relies on must parse.
#pragma once

#include <string>

#include "keyscript.h"

// Parses text into keys; a refusal is a test failure with the parser's message.
bool parsedKeys(const std::string& text, platform::KeyScript& keys);
platform::KeyScript parsedKeys(const std::string& text);
