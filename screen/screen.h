// The fixed screen areas, their frames and the message area.
#pragma once

#include "graph.h"

struct Ausschnitt {
    gfx::_xycoord LinksOben;
    gfx::_xycoord RechtsUnten;
};

struct TextAusschnitt {
    gfx::_rccoord LinksOben;
    gfx::_rccoord RechtsUnten;
};

extern const Ausschnitt GanzerBildschirm;
extern const Ausschnitt ZeichenBildschirm;
extern const Ausschnitt AusgabeBildschirm;
extern const Ausschnitt FeldausgabeBildschirm;
extern const Ausschnitt MittelBildschirm;
extern const Ausschnitt UntenBildschirm;
extern const TextAusschnitt TextFeldausgabeBildschirm;
extern const TextAusschnitt TextMittelBildschirm;

extern Ausschnitt derAktuelleAusschnitt;
extern TextAusschnitt derAktuelleTextAusschnitt;

void MacheRahmen(const Ausschnitt& derAusschnitt, short aktiv);
void SetzeAusschnitt(const Ausschnitt& derAusschnitt, short aktiv);
void SetzeTextAusschnitt(const TextAusschnitt& derAusschnitt);
void clearAusschnitt(const Ausschnitt& derAusschnitt);
void clearFeldausgabeBildschirm();
void SchreibMessage(const char* Message, short color);

// Back to the start state (message position row 1, column 1). For tests.
void resetScreenState();
