/*
 * Formats diagnostic records into a log file and remembers the label of the function entered last.
 * The free functions are the way in: they drop a record while derTrace is null, and TraceEnter and
 * TraceRecord also test the level before TraceWrite shortens the path and calls write_trace. That
 * method filters again by level and by excluded class, then writes one flushed line. TraceRecord
 * takes its method name from the shared Methodenname, so a record made after a nested traced call
 * carries the label of the callee. The dump behind DumpLine is a separate stream with no filter.
 */
#include "trace.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

Trace* derTrace = nullptr;
char Methodenname[30] = "";
char Message[100] = "";
std::ofstream* trace = nullptr;

namespace {

// The last index of Leer is 29, so at full depth the terminator still falls inside the array.
constexpr short kMaxTiefe = 29;  // Leer holds 29 blanks and a terminator
constexpr int kNameLen = 30;

const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

bool makeFreshFile(const char* name) {
    struct stat st;
    // lstat looks at the name itself, so a symbolic link is judged as a link and removed below,
    // and its target is left alone.
    if (lstat(name, &st) == 0) {
        // A regular file with no other name is emptied in place when the
        // stream opens it, which also works in a folder without write access.
        if (S_ISREG(st.st_mode) && st.st_nlink == 1) return true;
        if (S_ISDIR(st.st_mode)) {
            // Set by hand because systems differ in the error unlink gives for a directory.
            errno = EISDIR;
            return false;
        }
        if (unlink(name) != 0) return false;
    } else if (errno != ENOENT) {
        return false;
    }
    // O_EXCL makes the call fail if something has appeared at the name since the check, instead of
    // opening it.
    const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return close(fd) == 0;
}

Trace::Trace() {
    dieTiefe = 0;
    // The nothrow form turns a failed allocation into null, so the test below covers all three
    // failures: no fresh file, no memory, no open stream.
    dasOutfile = makeFreshFile("OSKE.TRC")
                     ? new (std::nothrow) std::ofstream("OSKE.TRC", std::ios::out | std::ios::trunc)
                     : nullptr;
    if (dasOutfile == nullptr || !dasOutfile->is_open()) {
        std::fputs("FEHLER beim Oeffnen des Trace-Files OSKE.TRC", stdout);
        std::exit(1);
    }
    // The blanks stay in place for good and only the terminator moves; at index 0 it makes the
    // indentation empty.
    std::memset(Leer, ' ', sizeof Leer);
    Leer[0] = '\0';
    // 128 | 32 = 160: entry, exit, LOG and WARN records are dropped until setLevel adds their
    // bits.
    Level = ERR | MESS;
    std::memset(Ausgenommen, 0, sizeof Ausgenommen);
    aktAusgenommen = 0;
    MPuffer[0] = '\0';
}

Trace::~Trace() { delete dasOutfile; }

void Trace::write_trace(int Line, const char* Sourcefile, const char* Klasse, const char* Methode,
                        Trace_kind Kind, const char* Message) {
    // Both filters come before the depth is touched, so a dropped entry or exit record does not
    // shift the indentation of the records that are written.
    if ((Kind & Level) == 0) return;
    if (TestAusgenommen(orEmpty(Klasse)) == 1) return;

    // The depth stays within what Leer can hold, so that unbalanced entry or
    // exit records cannot write outside it.
    if (Kind == ENT && dieTiefe < kMaxTiefe) {
        // At depth 2 the terminator at index 2 becomes a blank and a new one goes to index 3, so
        // the entry record is already printed with three blanks.
        Leer[dieTiefe] = ' ';
        ++dieTiefe;
        Leer[dieTiefe] = '\0';
    } else if (Kind == LEV && dieTiefe > 0) {
        // From depth 3 the terminator moves back to index 2, so the exit record is printed one
        // blank shorter than its entry.
        Leer[dieTiefe] = ' ';
        --dieTiefe;
        Leer[dieTiefe] = '\0';
    }

    static const char* const kFormat = "%-20s %-6d %-15s %-20s %-3s %s %s";
    const char* tag = KindtoLine(Kind);
    // snprintf returns the full length the record needs even when it had to cut it: 199 still fits
    // the 200 bytes, 200 takes the longer way below.
    int n = std::snprintf(MPuffer, sizeof MPuffer, kFormat, orEmpty(Sourcefile), Line,
                          orEmpty(Klasse), orEmpty(Methode), tag, Leer, orEmpty(Message));
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof MPuffer) {
        *dasOutfile << MPuffer << std::endl;
        return;
    }
    // A longer record is written whole, not cut: the log is read by people
    // looking for the message at its end.
    std::vector<char> lang(static_cast<size_t>(n) + 1);
    std::snprintf(lang.data(), lang.size(), kFormat, orEmpty(Sourcefile), Line, orEmpty(Klasse),
                  orEmpty(Methode), tag, Leer, orEmpty(Message));
    *dasOutfile << lang.data() << std::endl;
}

const char* Trace::KindtoLine(Trace_kind aKind) {
    switch (aKind) {
        case ENT:
            return "ENT";
        case LEV:
            return "LEV";
        case LOG:
            return "LOG";
        case MESS:
            return "MSG";
        case WARN:
            return "WRN";
        case ERR:
            return "ERR";
    }
    // Reached only by a value outside the enumeration, such as a combination of kinds.
    return "XXX";
}

short Trace::TestAusgenommen(const char* eineKlasse) {
    for (short i = 0; i < aktAusgenommen; ++i) {
        // Names that agree in their first 30 characters count as the same class.
        if (std::strncmp(orEmpty(eineKlasse), Ausgenommen[i], kNameLen) == 0) return 1;
    }
    return 0;
}

void Trace::SetAusgenommen(const char* eineKlasse) {
    // A name already listed, or a 21st one, is ignored without notice.
    if (TestAusgenommen(eineKlasse) != 0 || aktAusgenommen >= 20) return;
    // An entry of 30 characters has no terminator; every comparison is
    // bounded by kNameLen.
    std::strncpy(Ausgenommen[aktAusgenommen], orEmpty(eineKlasse), kNameLen);
    ++aktAusgenommen;
}

void Trace::setLevel(Trace_kind aKind) { Level = static_cast<short>(Level | aKind); }

void Trace::delLevel(Trace_kind aKind) { Level = static_cast<short>(Level & ~aKind); }

namespace {

// Returns a pointer into the given path, not a copy: "editor/hilfe.cpp" yields its tail
// "hilfe.cpp", and a path that ends in a separator yields an empty string.
const char* baseName(const char* file) {
    if (file == nullptr) return "";
    const char* base = file;
    for (const char* p = file; *p; ++p) {
        if (*p == '/' || *p == '\\') base = p + 1;
    }
    return base;
}

}  // namespace

void TraceWrite(int line, const char* file, const char* klasse, const char* methode,
                Trace::Trace_kind kind, const char* text) {
    if (derTrace) derTrace->write_trace(line, baseName(file), klasse, methode, kind, text);
}

void TraceEnter(int line, const char* file, const char* klasse, const char* methode) {
    const char* m = orEmpty(methode);
    // The label is stored even when no log exists, cut to 29 characters so that the terminator
    // fits.
    size_t n = strnlen(m, sizeof Methodenname - 1);
    std::memcpy(Methodenname, m, n);
    Methodenname[n] = '\0';
    if (derTrace && derTrace->passes(Trace::ENT))
        TraceWrite(line, file, klasse, methode, Trace::ENT, " ");
}

void TraceRecord(int line, const char* file, const char* klasse, Trace::Trace_kind kind,
                 const char* text) {
    if (derTrace && derTrace->passes(kind))
        TraceWrite(line, file, klasse, Methodenname, kind, text);
}

void DumpLine(const char* text) {
    if (trace) *trace << orEmpty(text) << std::endl;
}
