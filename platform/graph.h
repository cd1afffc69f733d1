// The 640 x 480, 16-colour raster surface the editor draws on.
//
// The map code draws through these operations; their names and semantics are
// fixed because every picture depends on them. They live in namespace gfx
// because names with a leading underscore are reserved at global scope. All
// state (pen, viewport, fill mask, text window) is process-wide: the map code
// sets a pen or a viewport and relies on it for the calls that follow.
#pragma once

#include <cstdint>
#include <memory>

namespace gfx {

struct _xycoord {
    int16_t xcoord;
    int16_t ycoord;
};

struct _rccoord {
    int16_t row;
    int16_t col;
};

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTextRows = 30;
constexpr int kTextCols = 80;

// Arguments with a fixed meaning.
constexpr short kModeVga16 = 18;       // _setvideomode: 640 x 480, 16 colours
constexpr short kModeRestore = -1;     // _setvideomode: the mode found at start
constexpr short kOutline = 2;          // _rectangle/_polygon: outline only
constexpr short kFill = 3;             // _rectangle/_polygon: filled interior
constexpr short kClearScreen = 0;      // _clearscreen: the whole screen
constexpr short kClearViewport = 1;    // _clearscreen: the current viewport
constexpr short kClearTextWindow = 2;  // _clearscreen: the text window, position (1, 1)

// Video mode. 18 opens the display (through the platform backend), -1 closes
// it again. Returns 0 when the mode cannot be set. Mode 18 clears the screen
// to black and resets pen, colours, current point, mask, viewport and text
// window, but keeps the wrap setting (it is chosen before the mode is set).
short _setvideomode(short mode);
// 0: text output is cut at the right edge of the text window; else it wraps.
// Returns the previous setting. Wrapping is on at power-on.
short _wrapon(short flag);

// Viewport: origin moves to (x1, y1); all drawing is clipped to the rectangle
// (inclusive corners) and to the screen.
void _setviewport(short x1, short y1, short x2, short y2);
void _clearscreen(short area);

long _setbkcolor(long colour);  // returns the previous background colour
long _getbkcolor();
short _setcolor(short colour);  // returns the previous pen colour
short _getcolor();

_xycoord _moveto(short x, short y);  // returns the previous current point
short _lineto(short x, short y);     // includes both end points
_xycoord _getcurrentposition();
short _setpixel(short x, short y);  // returns the previous colour, -1 when clipped
short _getpixel(short x, short y);  // -1 when outside the viewport

// Outlines are lines in the pen colour; fills use pen colour and fill mask
// and include the outline's pixels. Both return 0 for an unknown flag.
short _rectangle(short flag, short x1, short y1, short x2, short y2);
// The fill uses the even-odd rule, so it also handles non-convex figures.
short _polygon(short flag, const _xycoord* points, short count);

// 8 rows of an 8 x 8 tile anchored to the screen: pixel (x, y) uses row
// y mod 8, bit 0x80 >> (x mod 8); set bits take the pen colour, clear bits
// leave the pixel. nullptr selects solid fill. _getfillmask copies the mask in force into
// buffer and returns buffer, or returns nullptr when no mask is in force.
void _setfillmask(const unsigned char* mask);
unsigned char* _getfillmask(unsigned char* buffer);

// Border fill, 4-connected, bounded by the boundary colour and the viewport.
// The region is found on the picture as it was before the fill, so a mask
// (or a pen in the boundary colour) changes only which pixels are painted.
// Returns 0, painting nothing, when the seed lies outside the viewport or
// has the boundary colour.
short _floodfill(short x, short y, short boundary);

// Text cells are 8 x 16 pixels, opaque (background colour, then the glyph in
// the text colour) and independent of the viewport. The window is given in
// absolute cells from 1 and puts the position at its (1, 1); positions are
// relative to the window and clamped into it.
void _settextwindow(short row1, short col1, short row2, short col2);
_rccoord _settextposition(short row, short col);  // returns the previous one
_rccoord _gettextposition();
short _settextcolor(short colour);
short _gettextcolor();
// ISO 8859-1 bytes; "\n" goes to column 1 of the next row. After the last
// column of a row the position stays there: the next character goes to the
// next row when wrapping is on and is dropped (up to the next "\n") when it
// is off. Passing the window's last row scrolls the window up by one row and
// clears its last row to the background colour.
void _outtext(const char* text);

// --- Our own access to the surface, not part of the drawing API. ---

// Palette indices, row-major, surfaceWidth() * surfaceHeight() bytes.
const uint8_t* framebuffer();
// Colour of a pixel in absolute screen coordinates (ignores the viewport).
uint8_t screenPixel(int x, int y);

// The surface is kWidth x kHeight, the screen. The world export draws on a
// bigger one, so that every field of a picture's band is drawn whole: any
// size from the screen's up to kMaxSurfaceSide a side (coordinates stay in
// 16 bits). A new size clears the surface and resets the drawing state like
// resetSurface; false (nothing changed) for a size out of range or when the
// memory is missing.
constexpr int kMaxSurfaceSide = 32767;
bool setSurfaceSize(int width, int height);
int surfaceWidth();
int surfaceHeight();
// Bumped on every change of the framebuffer, so that a backend presents
// only when something changed.
uint64_t frameGeneration();
// True between _setvideomode(18) and _setvideomode(-1).
bool inGraphicsMode();
// Back to the power-on state: the screen's size, black screen, pen and text colour 15,
// background 0, no mask, full viewport and text window, text position (1, 1),
// wrapping on. Leaves the display open or closed as it is. For tests.
void resetSurface();

struct Rgb {
    uint8_t r, g, b;
};
// The standard 16-colour palette, used for the window and for snapshots.
const Rgb& paletteColour(int index);

// The whole surface, pixels and drawing state, to be put back exactly: for
// a picture shown over the screen for a while.
class SurfaceCopy {
public:
    SurfaceCopy();  // copies the surface as it is now
    ~SurfaceCopy();
    SurfaceCopy(const SurfaceCopy&) = delete;
    SurfaceCopy& operator=(const SurfaceCopy&) = delete;
    // Puts pixels and state back; false (nothing changed) when the surface
    // has changed its size since.
    bool restore() const;

private:
    struct Saved;
    std::unique_ptr<Saved> saved_;
};

// Writes the surface as an RGB PNG of its size. Returns false on failure.
bool writePng(const char* path);

}  // namespace gfx
