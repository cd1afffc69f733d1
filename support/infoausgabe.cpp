/*
 * The InfoAusgabe overloads show nothing; the three-argument form forwards with 0 as last
 * argument.
 */
#include "infoausgabe.h"

void InfoAusgabe(const KleinFeld*, const GFPos&, const char*, const unsigned short&) {}

void InfoAusgabe(const KleinFeld* einKleinfeld, const GFPos& eineGFPos, const char* einGFName) {
    InfoAusgabe(einKleinfeld, eineGFPos, einGFName, 0);
}

void InfoAusgabe(GrossFeld*) {}
