// Undo and redo of every edit of a small field. A step is the small
// field's place (big-field grid position, index) and its record line before
// and after; the journal receives every step, undo and redo.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "journal.h"

class GrossFeld;

namespace undo {

// The marked small field of a big field, taken before an edit.
struct Capture {
    bool valid = false;
    GFPos pos{0, 0};
    int16_t index = -1;
    std::string line;
};

Capture capture(const GrossFeld* current);
// After the edit: a step when the small field's line changed. Drops the
// steps that could have been redone and journals the new one.
void commit(const Capture& before, const GrossFeld* current);

// Ctrl+Z and Ctrl+Y: the step's small field takes its line back (or again)
// and becomes the marked one, its big field the current one.
void undo(GrossFeld*& current);
void redo(GrossFeld*& current);

// After a save: small fields whose big field now matches its file are clean
// again. allWritten: every changed big field was written; the journal goes.
void saved(bool allWritten);

// A journal record applied to the map at start. False when it does not fit
// (its small field no longer holds the line it starts from); nothing changes
// then. A big field that is not loaded is loaded or created at from's size;
// the caller places such big fields (PlatziereUnverbundene) when it is done.
bool replay(const journal::Record& record, GrossFeld* from);

const std::vector<Step>& history();
// How many steps of the history are done; the rest can be redone.
size_t position();

// An empty history, no clean lines, the journal closed. For tests.
void reset();

}  // namespace undo
