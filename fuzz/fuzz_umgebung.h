// What every target needs before the parsers run: a scratch directory of its
// own as the working directory, and a trace log in it.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "trace.h"

namespace fuzzing {

// Changes once into a fresh directory under /tmp; the parsers read and write
// their files in the working directory.
inline void arbeitsverzeichnis() {
    static bool fertig = false;
    if (fertig) return;
    char vorlage[] = "/tmp/wk-fuzz-XXXXXX";
    if (mkdtemp(vorlage) == nullptr || chdir(vorlage) != 0) std::abort();
    fertig = true;
}

// A new trace log now and then keeps OSKE.TRC small over millions of runs;
// the records themselves are still formatted and written.
inline void frischerTrace() {
    static unsigned laeufe = 0;
    if (derTrace == nullptr || ++laeufe % 256 == 0) {
        delete derTrace;
        derTrace = new Trace;
        derTrace->setLevel(Trace::WARN);
    }
}

inline void schreibeDatei(const char* name, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(name, "wb");
    if (f == nullptr) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    if (std::fclose(f) != 0) std::abort();
}

}  // namespace fuzzing
