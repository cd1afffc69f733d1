#include "maus.h"

#include <algorithm>

#include "GFeld.h"
#include "GFeldlst.h"
#include "KFeld.h"
#include "ausrichten.h"
#include "keyhand.h"
#include "screen.h"

namespace {

// Scan codes the mouse shares with keys.
const unsigned kIns = 0x52, kKeypadPlus = 0x4E, kKeypadMinus = 0x4A;
// The wheel takes the fine zoom step, as keypad + and - with left Shift held.
const unsigned kFeinerSchritt = 0x02;
// A drag keeps the current big field's centre within this distance of the
// screen's origin, far inside the 16-bit range of every coordinate.
const int kZiehGrenze = 16384;

bool ImZeichenbereich(short x, short y) {
    // Inside the four frame lines of the drawing area.
    const Ausschnitt& a = ZeichenBildschirm;
    return x >= a.LinksOben.xcoord + 4 && x <= a.RechtsUnten.xcoord - 4 &&
           y >= a.LinksOben.ycoord + 4 && y <= a.RechtsUnten.ycoord - 4;
}

// Moves the mark to the small field under the point as the cursor keys
// would. True when that small field is now marked.
bool Anklicken(short x, short y, GrossFeld*& einGrossfeld) {
    if (!ImZeichenbereich(x, y)) return false;
    const _xycoord Punkt{x, y};
    if (einGrossfeld->istEnthalten(Punkt) == -1 && dieListe.GibZustaendig(Punkt) == nullptr)
        return false;
    altPos = aktPos;
    aktPos = Punkt;
    neuePositionBearbeiten(einGrossfeld);
    return einGrossfeld->istEnthalten(Punkt) != -1;
}

// The current big field follows the pointer; the others are placed from it
// as after a re-centre. No field changes and the mark stays where it is.
void Ziehen(int dx, int dy, GrossFeld* einGrossfeld) {
    if (dx == 0 && dy == 0) return;
    const short x =
        static_cast<short>(std::clamp(einGrossfeld->GibXpos() + dx, -kZiehGrenze, kZiehGrenze));
    const short y =
        static_cast<short>(std::clamp(einGrossfeld->GibYpos() + dy, -kZiehGrenze, kZiehGrenze));
    einGrossfeld->Verschieben(x, y, 1.0);
    dieListe.SetAllFlags(0);
    einGrossfeld->SetdasFlag(1);
    dieListe.berechneNeu(einGrossfeld, 1.0);
    dieListe.PlatziereUnverbundene(einGrossfeld);
    RichteGrossFelderAus(einGrossfeld);
    if (const KleinFeld* dasMarkierte = einGrossfeld->GibMarkiertesKleinfeld())
        aktPos = {dasMarkierte->GibXpos(), dasMarkierte->GibYpos()};
}

}  // namespace

void Maus_Bearbeiter(const platform::Mouse& maus, GrossFeld*& einGrossfeld) {
    if (einGrossfeld == nullptr) return;
    using Kind = platform::Mouse::Kind;
    switch (maus.kind) {
        case Kind::click:
            Anklicken(maus.x, maus.y, einGrossfeld);
            break;
        case Kind::doubleClick:
            if (Anklicken(maus.x, maus.y, einGrossfeld)) Tastatur_Bearbeiter(kIns, 0, einGrossfeld);
            break;
        case Kind::wheelUp:
        case Kind::wheelDown:
            if (ImZeichenbereich(maus.x, maus.y))
                Tastatur_Bearbeiter(maus.kind == Kind::wheelUp ? kKeypadPlus : kKeypadMinus,
                                    kFeinerSchritt, einGrossfeld);
            break;
        case Kind::drag:
            if (ImZeichenbereich(maus.x, maus.y))
                Ziehen(maus.x2 - maus.x, maus.y2 - maus.y, einGrossfeld);
            break;
    }
}
