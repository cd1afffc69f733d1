// The recovery journal as read at start: any bytes split into whole,
// intact records and the rest. Every record found must write back as the
// same line and read back as the same record.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "journal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const journal::Contents inhalt = journal::parse(text);
    for (const journal::Record& r : inhalt.records) {
        const std::string zeile = journal::formatRecord(r.kind, r.step);
        journal::Record wieder;
        if (!journal::parseRecord(std::string_view(zeile).substr(0, zeile.size() - 1), wieder))
            std::abort();
        if (wieder.kind != r.kind || wieder.step.pos.X != r.step.pos.X ||
            wieder.step.pos.Y != r.step.pos.Y || wieder.step.index != r.step.index ||
            wieder.step.before != r.step.before || wieder.step.after != r.step.after)
            std::abort();
        if (r.step.index < 0 || r.step.index > 47) std::abort();
    }
    return 0;
}
