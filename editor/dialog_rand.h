// The edge dialog behind the keys F (river), K (canal) and W (wall).
#pragma once

class GrossFeld;

// Feldflag 1 river, 2 canal, 3 wall. Returns when the dialog is closed.
void Umrandung_aendern(GrossFeld* einGrossfeld, unsigned Feldflag);
