/*
 * Draws framed pixel areas and writes text into windows on one screen. The two current-area
 * variables record what was last selected through the Setze functions, so that clearing an area or
 * writing a message can switch away and then return to it. Selecting an area directly through the
 * graphics calls would leave these records stale.
 */
#include "screen.h"

using namespace gfx;

const Ausschnitt GanzerBildschirm = {{0, 0}, {640, 480}};
const Ausschnitt ZeichenBildschirm = {{0, 0}, {450, 480}};
const Ausschnitt AusgabeBildschirm = {{3, 3}, {448, 478}};
const Ausschnitt FeldausgabeBildschirm = {{452, 0}, {640, 200}};
const Ausschnitt MittelBildschirm = {{452, 201}, {640, 300}};
const Ausschnitt UntenBildschirm = {{452, 300}, {640, 480}};
const TextAusschnitt TextFeldausgabeBildschirm = {{2, 58}, {12, 79}};
const TextAusschnitt TextMittelBildschirm = {{14, 58}, {18, 79}};

Ausschnitt derAktuelleAusschnitt = {{0, 0}, {0, 0}};
TextAusschnitt derAktuelleTextAusschnitt = {{0, 0}, {0, 0}};

namespace {

// Where the next message starts; the line entry keeps a position of its own.
_rccoord TextPosMitte = {1, 1};

void setzeViewport(const Ausschnitt& a) {
    _setviewport(a.LinksOben.xcoord, a.LinksOben.ycoord, a.RechtsUnten.xcoord,
                 a.RechtsUnten.ycoord);
}

// anzahl may be at most 31, since leer also holds the terminator.
void schreibLeer(short row, short col, int anzahl) {
    char leer[32];
    for (int i = 0; i < anzahl; ++i) leer[i] = ' ';
    leer[anzahl] = '\0';
    _settextposition(row, col);
    _outtext(leer);
}

}  // namespace

// Four nested outlines, each one pixel further in: for AusgabeBildschirm the outermost starts at
// 3,3 and the innermost at 6,6. A nonzero aktiv turns the two inner ones from colour 7 to 15. The
// viewport stays on the whole screen afterwards.
void MacheRahmen(const Ausschnitt& derAusschnitt, short aktiv) {
    static const short kPassiv[4] = {7, 15, 7, 7};
    static const short kAktiv[4] = {7, 15, 15, 15};
    const short* farben = aktiv == 0 ? kPassiv : kAktiv;

    setzeViewport(GanzerBildschirm);
    const short x1 = derAusschnitt.LinksOben.xcoord, y1 = derAusschnitt.LinksOben.ycoord;
    const short x2 = derAusschnitt.RechtsUnten.xcoord, y2 = derAusschnitt.RechtsUnten.ycoord;
    for (short i = 0; i < 4; ++i) {
        _setcolor(farben[i]);
        _rectangle(kOutline, x1 + i, y1 + i, x2 - i, y2 - i);
    }
    _setcolor(7);
}

void SetzeAusschnitt(const Ausschnitt& derAusschnitt, short aktiv) {
    derAktuelleAusschnitt = derAusschnitt;
    MacheRahmen(derAusschnitt, aktiv);
    // Must follow the frame, which is drawn in whole-screen coordinates and changes the viewport.
    setzeViewport(derAusschnitt);
}

void SetzeTextAusschnitt(const TextAusschnitt& derAusschnitt) {
    derAktuelleTextAusschnitt = derAusschnitt;
    _settextwindow(derAusschnitt.LinksOben.row, derAusschnitt.LinksOben.col,
                   derAusschnitt.RechtsUnten.row, derAusschnitt.RechtsUnten.col);
}

void clearAusschnitt(const Ausschnitt& derAusschnitt) {
    // A copy: the argument may be derAktuelleAusschnitt itself.
    const Ausschnitt vorher = derAktuelleAusschnitt;
    const long hintergrund = _getbkcolor();
    _setbkcolor(0);
    // Four pixels in from each edge spares the frame lines: MittelBildschirm is cleared from
    // 456,205 to 636,296.
    _setviewport(derAusschnitt.LinksOben.xcoord + 4, derAusschnitt.LinksOben.ycoord + 4,
                 derAusschnitt.RechtsUnten.xcoord - 4, derAusschnitt.RechtsUnten.ycoord - 4);
    _clearscreen(kClearViewport);
    // Redraws the previous area's frame as passive, even if it was active before.
    SetzeAusschnitt(vorher, 0);
    _setbkcolor(hintergrund);
}

// Selects no text window itself: the rows and columns count from the corner of the current one, so
// TextFeldausgabeBildschirm must be set beforehand.
void clearFeldausgabeBildschirm() {
    for (short row = 2; row <= 6; ++row) schreibLeer(row, 12, 11);
    for (short row = 7; row <= 10; ++row) schreibLeer(row, 1, 25);
    // The whole row: a long place name must not leave its end behind a
    // shorter one.
    const int breite =
        TextFeldausgabeBildschirm.RechtsUnten.col - TextFeldausgabeBildschirm.LinksOben.col + 1;
    schreibLeer(11, 1, breite);
}

void SchreibMessage(const char* Message, short color) {
    const TextAusschnitt vorher = derAktuelleTextAusschnitt;
    SetzeTextAusschnitt(TextMittelBildschirm);
    _settextcolor(color);
    _settextposition(TextPosMitte.row, TextPosMitte.col);
    if (Message) _outtext(Message);
    _outtext("\n");
    // Read before the old window returns, because the position is relative to the message window.
    // A null Message still advances it by a line.
    TextPosMitte = _gettextposition();
    SetzeTextAusschnitt(vorher);
}

void resetScreenState() {
    TextPosMitte = {1, 1};
    derAktuelleAusschnitt = {{0, 0}, {0, 0}};
    derAktuelleTextAusschnitt = {{0, 0}, {0, 0}};
}
