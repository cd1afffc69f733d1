// The editor in tests: the start map in a fresh directory, keys handled as
// the key loop hands them on, and the texts on the screen read back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support_tempdir.h"

class GrossFeld;

// Changes into a fresh directory with a trace log, frames the screen as main
// does and starts the map (big field 10/10 with its six neighbours). Keys
// come from a headless backend that answers Escape once they are used up.
class EditorUmgebung {
public:
    // Files to put into the directory before the map starts: name, content.
    explicit EditorUmgebung(const std::vector<std::pair<std::string, std::string>>& dateien = {});
    ~EditorUmgebung();
    EditorUmgebung(const EditorUmgebung&) = delete;
    EditorUmgebung& operator=(const EditorUmgebung&) = delete;

    GrossFeld*& aktuell() { return aktuell_; }
    const std::string& path() const { return dir_.path(); }

    // Runs a key script (the script language of --keys) through the key
    // and mouse handlers the way the key loop does, up to and including a
    // key whose character is Escape.
    void tasten(const std::string& script);

private:
    ScopedTempDir dir_;
    GrossFeld* aktuell_ = nullptr;
};

// Empties the process-wide map. For tests that build their own.
void leereKarte();
// Resets the editor's state, frames the screen as main does and starts the
// map in the current directory; returns the start big field.
GrossFeld* starteEditor();

// The characters shown in text row `row` (1-based, whole screen) from column
// `col` on, n cells, reading glyphs drawn in colour `farbe`; '?' for a cell
// that shows no glyph of the font in that colour.
std::string bildschirmText(int row, int col, int n, int farbe = 15);
// The same in a picture of the screen (palette indices, as readPngIndices gives them).
std::string bildText(const std::vector<uint8_t>& bild, int row, int col, int n, int farbe = 15);
// The five rows of the message area, blanks at the end trimmed.
std::vector<std::string> meldungsZeilen(int farbe = 15);
// Blanks the message area; EditorUmgebung::tasten does it first, so that
// what the area shows afterwards was written by those keys.
void leereMeldungen();
// True when the message's lines (cut at 22 characters) begin consecutive
// rows of the message area.
bool zeigtMeldung(const std::string& meldung, int farbe = 15);
// The eight data lines of the panel in their order, blanks at the end trimmed.
std::vector<std::string> panelZeilen(int farbe = 15);
