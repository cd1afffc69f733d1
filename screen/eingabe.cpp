#include "eingabe.h"

#include <cstring>
#include <string>
#include <string_view>

#include "graph.h"
#include "keyboard.h"
#include "screen.h"

namespace {

constexpr int kMaxZeichen = 80;
constexpr int kEnter = 13;
constexpr int kEscape = 27;
constexpr int kBackspace = 8;

// The entry's own write position, apart from the one of the messages.
gfx::_rccoord TextPosMitte = {1, 1};

int windowColumns() {
    return TextMittelBildschirm.RechtsUnten.col - TextMittelBildschirm.LinksOben.col + 1;
}

// Shows the end of the text that fits the row, with a cursor while typing,
// over blanks to the window's edge.
void echo(short row, const char* text, int length, bool cursor) {
    const int columns = windowColumns();
    const int room = cursor ? columns - 1 : columns;
    const int first = length > room ? length - room : 0;
    char line[128];
    int n = 0;
    for (int i = first; i < length && n < columns; ++i) line[n++] = text[i];
    if (cursor && n < columns) line[n++] = '_';
    while (n < columns) line[n++] = ' ';
    line[n] = '\0';
    gfx::_settextposition(row, 1);
    gfx::_outtext(line);
}

// The prompt, each of its rows blanked to the window's edge, so that nothing
// of what a message or a dialog left there shows behind it.
void prompt(const char* Message) {
    const int columns = windowColumns();
    for (std::string_view rest = Message ? Message : "";;) {
        const size_t ende = rest.find('\n');
        std::string zeile(rest.substr(0, ende));
        const int room = columns - gfx::_gettextposition().col + 1;
        if (static_cast<int>(zeile.size()) < room) zeile.resize(room, ' ');
        gfx::_outtext(zeile.c_str());
        gfx::_outtext("\n");
        if (ende == std::string_view::npos) break;
        rest.remove_prefix(ende + 1);
    }
}

bool acceptable(int c) { return c >= 0x20 && c <= 0xFF && !(c >= 0x7F && c < 0xA0); }

}  // namespace

char* TextEingabe(const char* Message, char* Puffer, int Laenge, short color) {
    const TextAusschnitt vorher = derAktuelleTextAusschnitt;
    SetzeTextAusschnitt(TextMittelBildschirm);
    gfx::_settextcolor(color);
    gfx::_settextposition(TextPosMitte.row, TextPosMitte.col);
    prompt(Message);
    TextPosMitte = gfx::_gettextposition();

    if (Puffer != nullptr && Laenge > 0) {
        const int capacity = Laenge - 1 < kMaxZeichen ? Laenge - 1 : kMaxZeichen;
        int length = 0;
        echo(TextPosMitte.row, Puffer, length, true);
        while (true) {
            const int c = KonsolenZeichen();
            if (c == kEnter || c == '\n') break;
            // Escape and closing the window cancel: the typed text is
            // dropped, and the caller keeps its name as after an empty entry.
            if (c < 0 || c == kEscape) {
                length = 0;
                break;
            }
            if (c == kBackspace) {
                if (length > 0) --length;
            } else if (!acceptable(c) || length >= capacity) {
                KonsolenGlocke();
                continue;
            } else {
                Puffer[length++] = static_cast<char>(c);
            }
            echo(TextPosMitte.row, Puffer, length, true);
        }
        Puffer[length] = '\0';
        // The entry is over: blank its row, so that no tail of it shows
        // behind the shorter messages and prompts written there later.
        echo(TextPosMitte.row, Puffer, 0, false);
    }

    SetzeTextAusschnitt(vorher);
    return Puffer;
}

void resetEingabeState() { TextPosMitte = {1, 1}; }
