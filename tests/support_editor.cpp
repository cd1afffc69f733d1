/*
 * Runs the editor without a display and reads its texts back from the pixels. EditorUmgebung
 * writes the given files, installs a trace and a headless backend and lets starteEditor reset the
 * global state and start the map; tasten then feeds key scripts through the input handlers. The
 * reading functions compare 8x16 cells with the font, and the message and panel readers apply that
 * to fixed screen areas. The state is process-wide, so two environments alive at once would
 * disturb each other.
 */
#include "support_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <sstream>

#include "GFeldlst.h"
#include "KFeld.h"
#include "dialog_gelaende.h"
#include "eingabe.h"
#include "font8x16.h"
#include "graph.h"
#include "headless.h"
#include "kartenstart.h"
#include "keyboard.h"
#include "keyhand.h"
#include "keyscript.h"
#include "maus.h"
#include "screen.h"
#include "support_keys.h"
#include "trace.h"
#include "undo.h"

void leereKarte() {
    // The map has no way to drop its big fields; a fresh object does it.
    dieListe.~GFeldListe();
    // The new object takes the same storage, so dieListe keeps its address.
    new (&dieListe) GFeldListe;
}

EditorUmgebung::EditorUmgebung(const std::vector<std::pair<std::string, std::string>>& dateien) {
    // dir_ is constructed before this body runs, so the files land in the fresh directory, and
    // they are there before the map starts.
    for (const auto& [name, inhalt] : dateien) writeFile(name, inhalt);
    derTrace = new Trace;
    platform::setBackend(std::make_unique<platform::HeadlessBackend>(platform::KeyScript{}, ""));
    aktuell_ = starteEditor();
}

GrossFeld* starteEditor() {
    leereKarte();
    gfx::resetSurface();
    gfx::_wrapon(0);
    resetScreenState();
    resetEingabeState();
    resetKeyhandState();
    undo::reset();
    KleinfeldMode = normal;
    AktGelaende = undef;
    MacheRahmen(ZeichenBildschirm, 0);
    MacheRahmen(MittelBildschirm, 0);
    MacheRahmen(FeldausgabeBildschirm, 0);
    MacheRahmen(UntenBildschirm, 0);
    SetzeAusschnitt(ZeichenBildschirm, 0);
    return KarteStarten();
}

EditorUmgebung::~EditorUmgebung() {
    undo::reset();
    KarteSchliessen();
    leereKarte();
    platform::useHeadless();
    // The trace stays alive until the map is closed and emptied. dir_ is destroyed only after this
    // body, so the directory still exists during those steps.
    delete derTrace;
    derTrace = nullptr;
}

void leereMeldungen() {
    const short farbe = gfx::_getcolor();
    // The rectangle below is in whole-screen pixels, x 456 to 631 and y 208 to 287, so the
    // viewport must cover the full screen first. Viewport and colour are put back afterwards, as
    // the editor goes on drawing with them.
    gfx::_setviewport(0, 0, 639, 479);
    gfx::_setcolor(0);
    // Text rows 14-18, columns 58-79.
    gfx::_rectangle(gfx::kFill, 57 * 8, 13 * 16, 79 * 8 - 1, 18 * 16 - 1);
    const Ausschnitt& a = derAktuelleAusschnitt;
    gfx::_setviewport(a.LinksOben.xcoord, a.LinksOben.ycoord, a.RechtsUnten.xcoord,
                      a.RechtsUnten.ycoord);
    gfx::_setcolor(farbe);
}

void EditorUmgebung::tasten(const std::string& script) {
    platform::KeyScript keys;
    if (!parsedKeys(script, keys)) return;
    auto& backend = static_cast<platform::HeadlessBackend&>(platform::backend());
    backend.feed(keys);
    leereMeldungen();
    unsigned shift = 0, scan = 0, ascii = 0;
    platform::Mouse maus;
    // The Escape that the backend supplies after the last key ends the loop. The test comes after
    // the handler, so Escape itself is still handled.
    while (!backend.closed()) {
        const int eingabe = naechsteEingabe(shift, scan, ascii, maus);
        if (eingabe == 2) Maus_Bearbeiter(maus, aktuell_);
        if (eingabe == 1) {
            Tastatur_Bearbeiter(scan, shift, ascii, aktuell_);
            if (ascii == 27) break;
        }
    }
}

namespace {

// The pixel source is a parameter so that the live screen and a saved picture share one matcher.
// Cells are 1-based: row 14, column 58 starts at pixel 456/208.
template <typename Pixel>
char zeichenInZelle(int row, int col, int farbe, Pixel pixel) {
    uint8_t muster[16];
    const int x0 = (col - 1) * 8;
    const int y0 = (row - 1) * 16;
    for (int y = 0; y < 16; ++y) {
        muster[y] = 0;
        // The leftmost pixel goes to the highest bit, x = 0 to 0x80 and x = 7 to 0x01, as in the
        // font's rows.
        for (int x = 0; x < 8; ++x)
            if (pixel(x0 + x, y0 + y) == farbe) muster[y] |= uint8_t(0x80 >> x);
    }
    // The blank first: other codes may draw nothing as well.
    if (std::memcmp(gfx::kFont8x16[0x20], muster, 16) == 0) return ' ';
    // The lowest matching code wins when several glyphs look alike.
    for (int c = 0x21; c < 256; ++c)
        if (std::memcmp(gfx::kFont8x16[c], muster, 16) == 0) return char(c);
    return '?';
}

std::string ohneEndblanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

std::string bildschirmText(int row, int col, int n, int farbe) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += zeichenInZelle(row, col + i, farbe,
                               [](int x, int y) { return gfx::screenPixel(x, y); });
    return text;
}

// Pixels are addressed row by row with gfx::kWidth, so the picture must be exactly as wide as the
// screen.
std::string bildText(const std::vector<uint8_t>& bild, int row, int col, int n, int farbe) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += zeichenInZelle(row, col + i, farbe,
                               [&](int x, int y) { return bild[size_t(y) * gfx::kWidth + x]; });
    return text;
}

std::vector<std::string> meldungsZeilen(int farbe) {
    std::vector<std::string> zeilen;
    for (int row = 14; row <= 18; ++row)
        zeilen.push_back(ohneEndblanks(bildschirmText(row, 58, 22, farbe)));
    return zeilen;
}

bool zeigtMeldung(const std::string& meldung, int farbe) {
    std::vector<std::string> erwartet;
    std::istringstream in(meldung);
    for (std::string zeile; std::getline(in, zeile);)
        erwartet.push_back(ohneEndblanks(zeile.substr(0, 22)));
    const std::vector<std::string> zeilen = meldungsZeilen(farbe);
    // A shorter message leaves the end of what stood in its row before.
    auto beginntMit = [](const std::string& anfang, const std::string& zeile) {
        // Only the beginning has to match, so an expected blank line fits any row.
        return zeile.compare(0, anfang.size(), anfang) == 0;
    };
    // Tries each starting row at which the whole message still fits: three lines are tried at rows
    // 0, 1 and 2 of the five. A message of more than five lines is never found.
    for (size_t erste = 0; erste + erwartet.size() <= zeilen.size(); ++erste)
        if (std::equal(erwartet.begin(), erwartet.end(), zeilen.begin() + erste, beginntMit))
            return true;
    return false;
}

std::vector<std::string> panelZeilen(int farbe) {
    // The panel's text window starts at row 2, column 58.
    struct Ort {
        int row, col, n;
    };
    const Ort orte[] = {{3, 12, 11}, {4, 12, 11}, {5, 12, 11}, {7, 1, 22},
                        {8, 1, 22},  {9, 1, 22},  {10, 1, 22}, {11, 1, 22}};
    std::vector<std::string> zeilen;
    // Positions in the table are relative to the panel window: {3, 12, 11} is read from screen row
    // 4, column 69.
    for (const Ort& o : orte)
        zeilen.push_back(ohneEndblanks(bildschirmText(o.row + 1, o.col + 57, o.n, farbe)));
    return zeilen;
}
