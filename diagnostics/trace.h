// Trace log "OSKE.TRC" and the debug dump "TRACE.DAT".
#pragma once

#include <cstddef>
#include <cstring>
#include <fstream>

class Trace {
public:
    enum Trace_kind { ENT = 1, LEV = 2, LOG = 16, MESS = 32, WARN = 64, ERR = 128 };

    Trace();
    ~Trace();

    void write_trace(int Line, const char* Sourcefile, const char* Klasse, const char* Methode,
                     Trace_kind Kind, const char* Message);
    const char* KindtoLine(Trace_kind aKind);
    short TestAusgenommen(const char* eineKlasse);
    void SetAusgenommen(const char* eineKlasse);
    // The system itself never changes the level; tests widen it.
    void setLevel(Trace_kind aKind);
    void delLevel(Trace_kind aKind);
    // Whether records of this kind reach the log at all.
    bool passes(Trace_kind aKind) const { return (aKind & Level) != 0; }

private:
    char MPuffer[200];
    char Leer[30];
    short dieTiefe;
    std::ofstream* dasOutfile;
    short Level;
    char Ausgenommen[20][30];
    short aktAusgenommen;
};

extern Trace* derTrace;
extern char Methodenname[30];
extern char Message[100];
extern std::ofstream* trace;

// The trace convention of every traced function. Records are dropped while
// derTrace is null (the static lists are built before main). The source file
// is given without its directory.
void TraceEnter(int line, const char* file, const char* klasse, const char* methode);
void TraceRecord(int line, const char* file, const char* klasse, Trace::Trace_kind kind,
                 const char* text);
// Writes a record that passed the level; the file is cut to its base name.
void TraceWrite(int line, const char* file, const char* klasse, const char* methode,
                Trace::Trace_kind kind, const char* text);

// Entry and exit records are filtered out at the start level, and the
// neighbour lookups make hundreds of thousands of traced calls per redraw:
// the filtered path is a copy of known length and a mask test, inline.
template <size_t N>
inline void TraceEnterLabel(int line, const char* file, const char* klasse,
                            const char (&methode)[N]) {
    constexpr size_t n = (N - 1 < sizeof Methodenname - 1) ? N - 1 : sizeof Methodenname - 1;
    // memcpy of a constant length is a few moves; a byte loop is not, since
    // the label may alias the name as far as the compiler knows.
    std::memcpy(Methodenname, methode, n);
    Methodenname[n] = '\0';
    if (derTrace && derTrace->passes(Trace::ENT))
        TraceWrite(line, file, klasse, methode, Trace::ENT, " ");
}

inline void TraceLeave(int line, const char* file, const char* klasse) {
    if (derTrace && derTrace->passes(Trace::LEV))
        TraceWrite(line, file, klasse, Methodenname, Trace::LEV, " ");
}

// True while no entry or exit record reaches the log: a traced call that
// writes nothing else then leaves only its label behind.
inline bool ohneEinUndAustritt() {
    return derTrace == nullptr || (!derTrace->passes(Trace::ENT) && !derTrace->passes(Trace::LEV));
}

#define TRACE_ENT(klasse, methode) TraceEnterLabel(__LINE__, __FILE__, klasse, methode)
#define TRACE_LEV(klasse) TraceLeave(__LINE__, __FILE__, klasse)
#define TRACE_ERR(klasse, text) TraceRecord(__LINE__, __FILE__, klasse, Trace::ERR, text)
#define TRACE_WARN(klasse, text) TraceRecord(__LINE__, __FILE__, klasse, Trace::WARN, text)

// Makes name ready to be opened as a new, empty file of this program's own:
// whatever else stands there (a link, FIFO, socket, device node, a file with
// other names) is removed, never followed, emptied or blocked on. False when
// that cannot be done, for instance for a folder at the name.
bool makeFreshFile(const char* name);

// Writes a line to the debug dump (when it is open) and flushes it.
void DumpLine(const char* text);
