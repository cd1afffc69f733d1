// Reading the records of the trace log "OSKE.TRC" back in tests.
#pragma once

#include <string>
#include <vector>

struct TraceEintrag {
    std::string methode;  // the method label column, blanks trimmed
    std::string text;     // the message after the indentation
};

// The ERR records of OSKE.TRC in the current directory, in file order.
// Expects records written at depth 0 (the initial level writes no entries).
std::vector<TraceEintrag> errRecords();
// The method labels of the records with the given tag ("ENT", "LEV", ...).
std::vector<std::string> traceMethods(const char* tag);
// Only the messages of errRecords().
std::vector<std::string> errTexts();
