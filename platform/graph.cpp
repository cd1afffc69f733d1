// Placeholder bodies so that the rest of the tree links; filled in next.
#include "graph.h"

#include <cstring>

namespace gfx {

namespace {
uint8_t screen[kWidth * kHeight];
uint64_t generation = 0;
const Rgb kPalette[16] = {
    {0, 0, 0},       {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
    {170, 0, 0},     {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
    {85, 85, 85},    {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
    {255, 85, 85},   {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
};
}  // namespace

short _setvideomode(short) { return 0; }
short _wrapon(short) { return 0; }
void _setviewport(short, short, short, short) {}
void _clearscreen(short) {}
long _setbkcolor(long) { return 0; }
long _getbkcolor() { return 0; }
short _setcolor(short) { return 0; }
short _getcolor() { return 0; }
_xycoord _moveto(short, short) { return {0, 0}; }
short _lineto(short, short) { return 0; }
_xycoord _getcurrentposition() { return {0, 0}; }
short _setpixel(short, short) { return -1; }
short _getpixel(short, short) { return -1; }
short _rectangle(short, short, short, short, short) { return 0; }
short _polygon(short, const _xycoord*, short) { return 0; }
void _setfillmask(const unsigned char*) {}
unsigned char* _getfillmask(unsigned char*) { return nullptr; }
short _floodfill(short, short, short) { return 0; }
void _settextwindow(short, short, short, short) {}
_rccoord _settextposition(short, short) { return {1, 1}; }
_rccoord _gettextposition() { return {1, 1}; }
short _settextcolor(short) { return 0; }
short _gettextcolor() { return 0; }
void _outtext(const char*) {}

const uint8_t* framebuffer() { return screen; }
uint8_t screenPixel(int x, int y) { return screen[y * kWidth + x]; }
uint64_t frameGeneration() { return generation; }
bool inGraphicsMode() { return false; }
void resetSurface() { std::memset(screen, 0, sizeof screen); ++generation; }
const Rgb& paletteColour(int index) { return kPalette[index & 15]; }
bool writePng(const char*) { return false; }

}  // namespace gfx
