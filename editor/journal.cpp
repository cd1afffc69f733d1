/*
 * Turns editing steps into checksummed text lines, appends them to a file and reads such lines
 * back. A step runs through formatRecord into schreibe, which opens the file on demand and marks
 * the data as unsynced; sync and syncIfDue later push it to disk. Reading is separate: parse
 * splits a text into lines and lets parseRecord judge each one, without touching the session. The
 * writing side shares one Zustand, so closing, switching off and emptying affect every later
 * append.
 */
#include "journal.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>

#include "backend.h"
#include "journaldatei.h"

namespace journal {
namespace {

// The kind, X, Y and the index, then twelve fields for each line.
constexpr int kKopfFelder = 4;
constexpr int kZeilenFelder = 12;
constexpr size_t kPruefsummeLaenge = 8;

uint32_t pruefsumme(std::string_view text) {
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size())));
}

// The whole field must be one number: "12" passes, while "12x", an empty field or a value too
// large for T fails.
template <typename T>
bool alsZahl(std::string_view text, T& wert) {
    if (text.empty()) return false;
    const auto [ende, fehler] = std::from_chars(text.data(), text.data() + text.size(), wert);
    return fehler == std::errc() && ende == text.data() + text.size();
}

struct Zustand {
    int fd = -1;
    bool aus = false;
    bool haeltEintraege = false;
    bool ungesichert = false;
    std::chrono::steady_clock::time_point letzteSicherung{};
};

Zustand& zustand() {
    static Zustand z;
    return z;
}

void setzeHinweis(bool eintraege) {
    zustand().haeltEintraege = eintraege;
    platform::setLostDisplayNote(eintraege ? "Ungesicherte Aenderungen stehen im Journal WABENK.JRN"
                                           : "");
}

bool oeffne() {
    Zustand& z = zustand();
    if (z.aus) return false;
    // A closed descriptor is reopened here, so appending works again after close or a failed
    // write.
    if (z.fd < 0) z.fd = openAppendRegular(kName);
    return z.fd >= 0;
}

bool schreibe(const std::string& text) {
    if (!oeffne()) return false;
    Zustand& z = zustand();
    size_t geschrieben = 0;
    while (geschrieben < text.size()) {
        const ssize_t n = write(z.fd, text.data() + geschrieben, text.size() - geschrieben);
        // A signal that interrupts the write before any byte went out is no failure; the same rest
        // is tried again.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The descriptor may have gone bad (the disk, the file): try
            // afresh at the next record.
            ::close(z.fd);
            z.fd = -1;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from the first byte not yet
        // taken.
        geschrieben += static_cast<size_t>(n);
    }
    z.ungesichert = true;
    setzeHinweis(true);
    // Dialogs, name entries and questions wait for keys in loops of their
    // own: the window's wait keeps the second for them.
    platform::setIdleHook(&syncIfDue);
    return true;
}

}  // namespace

std::string formatRecord(Kind kind, const Step& step) {
    char kopf[40];
    std::snprintf(kopf, sizeof kopf, "%c;%d;%d;%d;", static_cast<char>(kind), step.pos.X,
                  step.pos.Y, step.index);
    std::string text = kopf;
    text += step.before;
    text += step.after;
    char summe[kPruefsummeLaenge + 1];
    std::snprintf(summe, sizeof summe, "%08X", pruefsumme(text));
    text += summe;
    text += '\n';
    return text;
}

// The record is assigned only after every check has passed; on false the caller's object is
// unchanged.
bool parseRecord(std::string_view line, Record& record) {
    // The separators end the head's fields and each record line's twelve.
    size_t enden[kKopfFelder + 2 * kZeilenFelder];
    size_t n = 0;
    for (size_t i = 0; i < line.size() && n < std::size(enden); ++i)
        if (line[i] == ';') enden[n++] = i;
    // 4 head fields and 2 times 12 line fields make 28 separators; with fewer, the positions used
    // below would not all be set.
    if (n < std::size(enden)) return false;
    const size_t nutz = enden[n - 1] + 1;
    const std::string_view summe = line.substr(nutz);
    uint32_t erwartet = 0;
    if (summe.size() != kPruefsummeLaenge) return false;
    const auto [ende, fehler] =
        std::from_chars(summe.data(), summe.data() + summe.size(), erwartet, 16);
    if (fehler != std::errc() || ende != summe.data() + summe.size()) return false;
    // The checksum covers everything up to and including the last separator, just as formatRecord
    // computes it before appending the digits.
    if (pruefsumme(line.substr(0, nutz)) != erwartet) return false;

    const std::string_view art = line.substr(0, enden[0]);
    if (art != "S" && art != "U" && art != "R") return false;
    Record r;
    r.kind = static_cast<Kind>(art[0]);
    if (!alsZahl(line.substr(enden[0] + 1, enden[1] - enden[0] - 1), r.step.pos.X) ||
        !alsZahl(line.substr(enden[1] + 1, enden[2] - enden[1] - 1), r.step.pos.Y) ||
        !alsZahl(line.substr(enden[2] + 1, enden[3] - enden[2] - 1), r.step.index))
        return false;
    if (r.step.index < 0 || r.step.index > 47) return false;
    // Separator 15, counting from 0, closes the twelfth field of the first record line, so the
    // second starts right after it. Both keep their closing semicolon, which lets formatRecord
    // join them without adding one.
    const size_t mitte = enden[kKopfFelder + kZeilenFelder - 1] + 1;
    r.step.before = line.substr(enden[kKopfFelder - 1] + 1, mitte - enden[kKopfFelder - 1] - 1);
    r.step.after = line.substr(mitte, nutz - mitte);
    record = std::move(r);
    return true;
}

Contents parse(std::string_view text) {
    Contents inhalt;
    while (!text.empty()) {
        const size_t ende = text.find('\n');
        // A line without its end was cut off while it was being written.
        const bool ganz = ende != std::string_view::npos;
        const std::string_view zeile = text.substr(0, ende);
        text.remove_prefix(ganz ? ende + 1 : text.size());
        Record r;
        if (ganz && parseRecord(zeile, r)) {
            inhalt.records.push_back(std::move(r));
        } else if (text.empty()) {
            // Nothing follows this line, so a bad one counts as the torn tail, even if it has its
            // line end. Bad lines further up, empty ones included, count as damaged.
            inhalt.tornTail = true;
        } else {
            ++inhalt.damaged;
        }
    }
    return inhalt;
}

bool append(Kind kind, const Step& step) { return schreibe(formatRecord(kind, step)); }

bool rewrite(const std::vector<Step>& steps, size_t position) {
    std::string text;
    for (const Step& s : steps) text += formatRecord(Kind::step, s);
    // Undo records run from the newest step back to the position: with 5 steps and position 3,
    // five step records are followed by undos of steps[4] and steps[3].
    for (size_t i = steps.size(); i > position; --i) text += formatRecord(Kind::undo, steps[i - 1]);
    if (text.empty()) return true;
    return schreibe(text);
}

void sync() {
    Zustand& z = zustand();
    if (z.fd >= 0 && z.ungesichert) fdatasync(z.fd);
    z.ungesichert = false;
    z.letzteSicherung = std::chrono::steady_clock::now();
}

void syncIfDue() {
    Zustand& z = zustand();
    if (!z.ungesichert) return;
    // A record written 0.3 seconds after the last sync stays pending until a call at least one
    // second after that sync.
    if (std::chrono::steady_clock::now() - z.letzteSicherung >= std::chrono::seconds(1)) sync();
}

void empty() {
    close();
    // With writing off the file on disk is left alone, though the note is still cleared.
    if (!zustand().aus) removeFile(kName);
    setzeHinweis(false);
}

void close() {
    Zustand& z = zustand();
    if (z.fd >= 0) {
        // The sync needs the open descriptor, so it comes before the system's close.
        sync();
        ::close(z.fd);
        z.fd = -1;
    }
    z.ungesichert = false;
}

void setWritingOff(bool off) {
    // Closing first syncs pending records and drops the descriptor, since oeffne checks the switch
    // before anything is written.
    close();
    zustand().aus = off;
}

bool holdsRecords() { return zustand().haeltEintraege; }

void adoptExisting() { setzeHinweis(true); }

void reset() {
    platform::setIdleHook(nullptr);
    setWritingOff(false);
    setzeHinweis(false);
    zustand().letzteSicherung = {};
}

}  // namespace journal
