// Aligning and redrawing the whole map around the centre of the drawing area.
#pragma once

// Aligns all big fields to the one under the centre and redraws the map.
void RichteGrossFelderAus();
