// Aligning all big fields around the one under the centre, and redrawing.
#include "ausrichten.h"

#include <sstream>

#include "GFeld.h"
#include "GFeldlst.h"
#include "screen.h"
#include "trace.h"

void RichteGrossFelderAus()
{
    // Left of and above the centre (225, 240) of the drawing area.
    const _xycoord Punkt{221, 233};
    GrossFeld* dasFeld = dieListe.GibZustaendig(Punkt);
    if (dasFeld == nullptr) {
        DumpLine("RichteGrossFelderAus: Zentrum nicht aktiv!");
        return;
    }
    std::ostringstream Zeile;
    Zeile << "RichteGrossFelderAus, Size: " << dasFeld->GibSize();
    DumpLine(Zeile.str().c_str());
    RichteGrossFelderAus(dasFeld);
}

void RichteGrossFelderAus(GrossFeld* dasFeld)
{
    dieListe.SetAllFlags(0);
    dasFeld->SetdasFlag(1);
    dieListe.Ausrichten(dasFeld);
    dieListe.SetAllFlags(0);
    clearAusschnitt(AusgabeBildschirm);
    dieListe.draw();
}
