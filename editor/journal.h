// The recovery journal WABENK.JRN in the world folder: every step, undo and
// redo as one checksummed ISO 8859-1 line, appended before the key is done,
// so that a crash between two saves loses nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Typen.h"

// One change of one small field: where it is and its record line before
// and after (without line ends). Never a pointer, so it outlives zooms,
// saves and a restart.
struct Step {
    GFPos pos{0, 0};
    int16_t index = 0;  // 0..47
    std::string before;
    std::string after;
};

namespace journal {

inline constexpr const char* kName = "WABENK.JRN";

enum class Kind : char { step = 'S', undo = 'U', redo = 'R' };

struct Record {
    Kind kind = Kind::step;
    Step step;
};

// "K;X;Y;I;" + before + after + eight hex digits of the CRC-32 of all that,
// and the line end.
std::string formatRecord(Kind kind, const Step& step);
// One line without its line end; false when it is not a whole, intact record.
bool parseRecord(std::string_view line, Record& record);

struct Contents {
    std::vector<Record> records;
    int damaged = 0;        // lines before the last that are no intact record
    bool tornTail = false;  // the last line is cut off or damaged
};
Contents parse(std::string_view text);

// The journal of this session. Opened at the first record; every record
// reaches the system with one write. False when it could not be written.
bool append(Kind kind, const Step& step);
// Writes the records that rebuild this history (after a recovery).
bool rewrite(const std::vector<Step>& steps, size_t position);
// Syncs to disk when records are unsynced and the last sync is a second old.
void syncIfDue();
// Syncs what was written.
void sync();
// Everything is saved: the journal goes.
void empty();
// Stop writing (the file stays). A later record opens it again unless
// writing is off.
void close();
// No record is written this session (an old journal could not be kept aside).
void setWritingOff(bool off);
// True while the file holds records of this session or an earlier one.
bool holdsRecords();
// The file exists with records from a recovered session: appended to.
void adoptExisting();
// Back to the start of a session: closed, writing on, no records. For tests.
void reset();

}  // namespace journal
