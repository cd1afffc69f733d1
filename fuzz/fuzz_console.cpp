// The conversions between ISO 8859-1 and UTF-8.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);

    // Every ISO 8859-1 text goes to UTF-8 and back unchanged.
    std::string zurueck;
    if (!platform::utf8ToLatin1(platform::latin1ToUtf8(bytes), zurueck) || zurueck != bytes)
        std::abort();

    // UTF-8 that converts is the one encoding of what it converts to.
    std::string latin1;
    const bool ok = platform::utf8ToLatin1(bytes, latin1);
    if (ok && platform::latin1ToUtf8(latin1) != bytes) std::abort();
    const std::string lossy = platform::utf8ToLatin1Lossy(bytes);
    if (ok && lossy != latin1) std::abort();
    if (lossy.size() > bytes.size()) std::abort();
    return 0;
}
