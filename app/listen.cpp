// The process-wide lists. Their order matters: objects of one file are
// constructed top to bottom and destroyed bottom to top.
#include "Farblst.h"

// GFeldListe dieListe; goes here, above dieFarbListe, so that it is constructed first and destroyed last.
FarbListe dieFarbListe;
