// Key scripts: the keys, characters and typed lines of a headless run, as a
// UTF-8 text file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "backend.h"

namespace platform {

struct ScriptItem {
    enum class Kind : uint8_t { key, snapshot, mouse };
    Kind kind = Kind::key;
    Key key;           // for key: with the shift state in force at that point
    Mouse mouse;       // for mouse
    std::string path;  // for snapshot
};

using KeyScript = std::vector<ScriptItem>;

// Parses a whole script before anything runs. On an error returns false and
// sets error to a message naming the line (ISO 8859-1, no line end).
bool parseKeyScript(std::string_view text, KeyScript& script, std::string& error);
bool readKeyScript(const char* path, KeyScript& script, std::string& error);

}  // namespace platform
