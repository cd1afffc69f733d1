/*
 * Lists the problems of a world's map files on the standard output and turns their presence into
 * an exit code. One vector of problems runs through all steps: the directory listing adds misnamed
 * files and hands on the well-named ones, then their lines are tested, and last the table is read.
 * Both line checks pass a callback that picks up the shared text Message at the moment a fault is
 * reported, because a later fault may replace it. Sorting comes at the end, so the steps may add
 * problems in whatever order suits them.
 */
#include "check.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "GFeld.h"
#include "basis.h"
#include "console.h"
#include "gftab.h"
#include "trace.h"
#include "weltdatei.h"

namespace {

struct Problem {
    std::string file;
    int line;
    std::string reason;  // ISO 8859-1
};

// The grid position a text "X_Y" names, when it is the very text the editor
// forms for a position; a longer or differently written one never matches.
bool alsPosition(const std::string& text, GFPos& pos) {
    // Searching from index 1 demands at least one character before the underscore, and lets a text
    // begin with a minus sign.
    const size_t strich = text.find('_', 1);
    if (strich == std::string::npos) return false;
    char* ende = nullptr;
    // strtol reports overflow through errno and does not reset it on success, so an older value
    // must be cleared first.
    errno = 0;
    const long x = std::strtol(text.c_str(), &ende, 10);
    if (ende != text.c_str() + strich || errno != 0 || x < SHRT_MIN || x > SHRT_MAX) return false;
    const long y = std::strtol(text.c_str() + strich + 1, &ende, 10);
    if (*ende != '\0' || errno != 0 || y < SHRT_MIN || y > SHRT_MAX) return false;
    pos = GFPos{static_cast<short>(x), static_cast<short>(y)};
    // Forming the text again refuses other spellings of the same numbers: "07_3" parses as 7 and
    // 3, but "7_3" is a different text. pos has been written by then, so it counts only when the
    // result is true.
    return text == std::to_string(x) + "_" + std::to_string(y);
}

// The editor's record texts begin with "Zeile N: "; the line stands in
// front of every problem already, so only a value other than the line
// number is kept.
std::string grundAus(const char* meldung, int zeile) {
    const std::string text = meldung;
    const size_t doppelpunkt = text.find(": ");
    if (text.rfind("Zeile ", 0) != 0 || doppelpunkt == std::string::npos) return text;
    const std::string wert = text.substr(6, doppelpunkt - 6);
    std::string grund = text.substr(doppelpunkt + 2);
    if (wert != std::to_string(zeile)) grund += " (\"" + wert + "\")";
    return grund;
}

// A file of the world opened as the editor opens it (limit as there), or a
// problem saying why it is not read and what follows (folge).
FILE* oeffne(const std::string& name, size_t limit, const char* folge,
             std::vector<Problem>& probleme) {
    WorldEntry art;
    FILE* datei = openWorldFile(name.c_str(), limit, &art);
    // A missing file gives null without a problem, other failures give null with one; callers just
    // stop on null.
    if (datei != nullptr || art == WorldEntry::missing) return datei;
    const std::string grund = art == WorldEntry::badLink   ? "ungueltiger Verweis"
                              : art == WorldEntry::special ? "keine normale Datei"
                                                           : "nicht lesbar";
    probleme.push_back({name, 1, grund + ", " + folge});
    return nullptr;
}

void pruefeGrossfeldDatei(const std::string& name, std::vector<Problem>& probleme) {
    FILE* datei = oeffne(name, GrossFeld::kGroessteDatei, "wird nicht gelesen", probleme);
    if (datei == nullptr) return;
    const GrossFeld::Zeilenbefund befund = GrossFeld::TesteZeilen(datei, [&](int zeile) {
        probleme.push_back({name, zeile, grundAus(Message, zeile)});
    });
    ZeilenPuffer rest;
    // A read error is tested first, since it also leaves the line count short and would otherwise
    // look like missing lines.
    if (befund.Lesefehler) {
        probleme.push_back({name, befund.Zeilen + 1, "Lesefehler"});
    } else if (befund.Zeilen < GrossFeld::kAnzahlKleinfelder) {
        probleme.push_back(
            {name, befund.Zeilen + 1,
             "Zeile fehlt: nur " + std::to_string(befund.Zeilen) + " von 48 Zeilen"});
    } else if (liesZeile(datei, rest)) {
        // One further successful read is enough to prove surplus lines, so they give a single
        // problem however many there are.
        probleme.push_back(
            {name, befund.Zeilen + 1, "mehr als 48 Zeilen: der Rest wird nie gelesen"});
    }
    std::fclose(datei);
}

bool leer(const char* zeile) { return zeile[std::strspn(zeile, " \t\r\n")] == '\0'; }

void pruefeTabelle(std::vector<Problem>& probleme) {
    const std::string name = Dateiname;
    // A missing table is no problem: the editor creates it empty.
    FILE* datei = oeffne(name, 0, "der Editor bricht ab", probleme);
    if (datei == nullptr) return;
    // Keys have passed alsPosition, so equal positions have equal texts and comparing strings is
    // enough.
    std::map<std::string, int> ersteZeile;
    ZeilenPuffer zeile;
    for (int nr = 1; liesZeile(datei, zeile); ++nr) {
        // Blank lines are skipped but still counted, which keeps nr equal to the line's place in
        // the file.
        if (leer(zeile)) continue;
        const GFTabZeile eintrag = zerlegeGFTabZeile(zeile, nr, [&] {
            probleme.push_back({name, nr, grundAus(Message, nr)});
        });
        if (!eintrag.hatIntern) {
            probleme.push_back({name, nr, "Interne Grossfeldbezeichnung fehlt"});
            continue;
        }
        if (!eintrag.internGueltig) continue;
        std::string intern = eintrag.intern;
        GFPos pos;
        // A line break inside the field means that it ran to the end of the line, with no
        // semicolon behind it. The break, "\n" or "\r\n", is cut off so that neither message below
        // is torn in two.
        if (!intern.empty() && intern.back() == '\n') {
            intern.pop_back();
            if (!intern.empty() && intern.back() == '\r') intern.pop_back();
            if (alsPosition(intern, pos)) {
                probleme.push_back({name, nr, "nach \"" + intern + "\" fehlt das Semikolon"});
                continue;
            }
        }
        if (!alsPosition(intern, pos)) {
            probleme.push_back({name, nr, "\"" + intern + "\" ist keine Position X_Y"});
            continue;
        }
        const auto [frueher, neu] = ersteZeile.emplace(intern, nr);
        if (!neu)
            probleme.push_back({name, nr,
                                intern + " steht schon in Zeile " +
                                    std::to_string(frueher->second) + ", diese gilt nie"});
    }
    // The loop ends alike at the end of the file and on a read error; ferror tells them apart.
    if (std::ferror(datei)) probleme.push_back({name, 1, "Lesefehler"});
    std::fclose(datei);
}

// The .WDW files of the world in name order; a name the editor never forms
// is a problem of its own.
std::vector<std::string> grossfeldDateien(std::vector<Problem>& probleme) {
    std::vector<std::string> namen;
    std::error_code fehler;
    // With the error code given, a directory that cannot be opened yields an empty loop instead of
    // an exception, and is reported after it.
    for (const auto& eintrag : std::filesystem::directory_iterator(".", fehler)) {
        const std::string name = eintrag.path().filename().string();
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".WDW") != 0) continue;
        GFPos pos;
        if (alsPosition(name.substr(0, name.size() - 4), pos))
            namen.push_back(name);
        else
            probleme.push_back({platform::utf8ToLatin1Lossy(name), 1,
                                "kein Name X_Y.WDW eines Grossfeldes, wird nie gelesen"});
    }
    if (fehler) probleme.push_back({".", 1, "Verzeichnis kann nicht gelesen werden"});
    // Directory order is unspecified. The sort is by bytes, so "10_1.WDW" comes before "2_1.WDW".
    std::sort(namen.begin(), namen.end());
    return namen;
}

}  // namespace

int runCheck() {
    std::vector<Problem> probleme;
    const std::vector<std::string> dateien = grossfeldDateien(probleme);
    for (const std::string& name : dateien) pruefeGrossfeldDatei(name, probleme);
    pruefeTabelle(probleme);
    // The stable sort keeps problems of the same file and line in the order in which they were
    // found.
    std::stable_sort(probleme.begin(), probleme.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    for (const Problem& p : probleme)
        platform::consoleWrite(
            stdout, (p.file + ":" + std::to_string(p.line) + ": " + p.reason + "\n").c_str());
    // The count covers the files with a valid name, including those that could not be opened;
    // misnamed files appear only as problems.
    const std::string summe =
        std::to_string(dateien.size()) + " Grossfeld-Dateien geprueft, " +
        (probleme.empty()       ? std::string("keine Probleme")
         : probleme.size() == 1 ? std::string("1 Problem")
                                : std::to_string(probleme.size()) + " Probleme") +
        "\n";
    platform::consoleWrite(stdout, summe.c_str());
    return probleme.empty() ? 0 : kExitProblems;
}
