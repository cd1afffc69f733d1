// Key scripts: any bytes either parse or give one message line naming the line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "keyscript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    platform::KeyScript script;
    std::string error;
    const bool ok = platform::parseKeyScript(text, script, error);
    if (ok != error.empty()) std::abort();
    constexpr std::string_view kAnfang = "Tastenskript Zeile ";
    if (!ok &&
        (error.find('\n') != std::string::npos || error.compare(0, kAnfang.size(), kAnfang) != 0))
        std::abort();
    return 0;
}
