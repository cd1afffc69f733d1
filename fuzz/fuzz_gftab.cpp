// The big-field table: the input up to its first line end is the position
// text looked up, the rest is the table.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_umgebung.h"
#include "gftab.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::frischerTrace();
    const uint8_t* ende = static_cast<const uint8_t*>(std::memchr(data, '\n', size));
    const size_t kopf = ende ? static_cast<size_t>(ende - data) : 0;
    if (kopf >= sizeof(MString)) return 0;
    MString nummer = "";
    std::memcpy(nummer, data, kopf);
    nummer[kopf] = '\0';
    const size_t start = ende ? kopf + 1 : 0;
    fuzzing::schreibeDatei("GFTAB.DAT", data + start, size - start);

    init_GFTab();
    if (GFTabFile == nullptr) std::abort();
    const int gefunden = seek_GFTab(nummer);
    // The answer is a name of at most 29 characters, empty when nothing matched.
    if (strnlen(nummer, sizeof nummer) >= sizeof nummer) std::abort();
    if (gefunden == 0 && nummer[0] != '\0') std::abort();
    const char* name = seek_GFTab(GFPos{10, -10});
    if (std::strlen(name) >= sizeof(MString)) std::abort();
    close_GFTab();
    return 0;
}
