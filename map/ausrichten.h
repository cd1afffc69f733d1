// Aligning and redrawing the whole map around the centre of the drawing area.
#pragma once

class GrossFeld;

// Aligns all big fields to the one under the centre and redraws the map.
void RichteGrossFelderAus();
// Aligns all big fields to dasFeld, which stays where it is, and redraws
// the map on the cleared inside of the drawing area's frame; for moves of
// the whole map, which leave the centre anywhere.
void RichteGrossFelderAus(GrossFeld* dasFeld);
