#include "sdl_window.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "console.h"
#include "graph.h"
#include "keymap.h"

namespace platform {
namespace {

constexpr int kIdleWaitMs = 10;
constexpr int kCharWaitMs = 100;
// Time a text event may lag behind its key down (input methods).
constexpr int kTextWaitMs = 10;

uint16_t heldBitFor(SDL_Scancode scancode) {
    switch (scancode) {
        case SDL_SCANCODE_SCROLLLOCK:
            return shiftbit::scrollHeld;
        case SDL_SCANCODE_NUMLOCKCLEAR:
            return shiftbit::numHeld;
        case SDL_SCANCODE_CAPSLOCK:
            return shiftbit::capsHeld;
        case SDL_SCANCODE_SYSREQ:
            return shiftbit::sysReqHeld;
        default:
            return 0;
    }
}

// Decodes one UTF-8 sequence at text[i]; -1 for a malformed one.
long nextCodePoint(const unsigned char* text, size_t& i) {
    const unsigned char c = text[i++];
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return -1;
    long cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if ((text[i] & 0xC0) != 0x80) return -1;
        cp = cp << 6 | (text[i++] & 0x3F);
    }
    return cp;
}

void putPixel(uint8_t* p, int bytes, Uint32 value) {
    switch (bytes) {
        case 4:
            std::memcpy(p, &value, 4);
            break;
        case 2: {
            const Uint16 v = static_cast<Uint16>(value);
            std::memcpy(p, &v, 2);
            break;
        }
        case 1:
            *p = static_cast<uint8_t>(value);
            break;
        default:
            std::memcpy(p, &value, 3);
            break;  // little-endian 24-bit
    }
}

}  // namespace

Placement placeFrame(int windowW, int windowH) {
    Placement p{0, 0, gfx::kWidth, gfx::kHeight};
    // The largest fitting scale first, then an integer scale if it covers
    // at least 7/8 of that.
    if (windowW * gfx::kHeight <= windowH * gfx::kWidth) {
        p.w = std::max(windowW, 1);
        p.h = std::max(windowW * gfx::kHeight / gfx::kWidth, 1);
    } else {
        p.h = std::max(windowH, 1);
        p.w = std::max(windowH * gfx::kWidth / gfx::kHeight, 1);
    }
    const int scale = std::min(windowW / gfx::kWidth, windowH / gfx::kHeight);
    if (scale >= 1 && 8 * gfx::kWidth * scale >= 7 * p.w) {
        p.w = gfx::kWidth * scale;
        p.h = gfx::kHeight * scale;
    }
    p.x = (windowW - p.w) / 2;
    p.y = (windowH - p.h) / 2;
    return p;
}

bool pictureFromWindow(const Placement& place, int windowX, int windowY, int& x, int& y) {
    const int dx = windowX - place.x, dy = windowY - place.y;
    if (dx < 0 || dy < 0 || dx >= place.w || dy >= place.h) return false;
    // The same rounding as the scaling in present, so that a point maps to
    // the picture pixel drawn there.
    x = dx * gfx::kWidth / place.w;
    y = dy * gfx::kHeight / place.h;
    return true;
}

int initialScale(int desktopW, int desktopH) {
    return std::max(1, std::min(desktopW / gfx::kWidth, desktopH / gfx::kHeight));
}

SdlWindowBackend::SdlWindowBackend(std::string snapshot) : snapshot_(std::move(snapshot)) {}

SdlWindowBackend::~SdlWindowBackend() {
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        SDL_Quit();
    }
}

namespace {

// Xlib cannot go on once the X server is gone, and inside the event wait it
// would spin for ever: end the program with a word instead.
int displayLost(Display*) {
    consoleWrite(stderr, "Verbindung zur Anzeige verloren!\n");
    if (lostDisplayNote()[0] != '\0') {
        consoleWrite(stderr, lostDisplayNote());
        consoleWrite(stderr, "\n");
    }
    _exit(1);
}

XErrorHandler fatalXError = nullptr;

// SDL wakes its own event wait by sending an event to the window over a
// second connection. When that wakeup was sent for the last key, the server
// may take it only after the window is gone; the BadWindow it answers comes
// in at SDL_Quit and would end the program with code 1. Such an event has
// nobody left to wake, so that one error is harmless; every other error
// stays fatal.
int xError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow && error->request_code == X_SendEvent) return 0;
    return fatalXError(display, error);
}

}  // namespace

// Process-wide and set before SDL opens its connections: SDL chains its own
// handler to the one it finds and puts that one back when it quits, before
// the late error comes in.
void tolerateLateWakeups() {
    if (fatalXError == nullptr) fatalXError = XSetErrorHandler(xError);
}

bool SdlWindowBackend::openDisplay() {
    if (window_ != nullptr) return true;
    // Only drivers that show a window on the user's desktop count; SDL would
    // otherwise fall back to drawing offscreen, which nobody sees. A driver
    // named in SDL_VIDEODRIVER overrides this choice.
    std::string drivers;
    if (std::getenv("DISPLAY") != nullptr) drivers = "x11";
    if (std::getenv("WAYLAND_DISPLAY") != nullptr)
        drivers += drivers.empty() ? "wayland" : ",wayland";
    if (drivers.empty() && std::getenv("SDL_VIDEODRIVER") == nullptr) return false;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // A plain window surface: the picture is copied, not rendered, and no
    // GL context (with a software rasteriser's thread pool) is started.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    tolerateLateWakeups();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    SDL_Rect desktop{0, 0, gfx::kWidth, gfx::kHeight};
    if (SDL_GetDisplayUsableBounds(0, &desktop) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            desktop.w = mode.w;
            desktop.h = mode.h;
        }
    }
    const int scale = initialScale(desktop.w, desktop.h);
    window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               gfx::kWidth * scale, gfx::kHeight * scale, SDL_WINDOW_RESIZABLE);
    if (window_ == nullptr) {
        SDL_Quit();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver != nullptr && std::strcmp(driver, "x11") == 0) XSetIOErrorHandler(displayLost);
    SDL_StartTextInput();
    keys_.clear();
    held_ = false;
    closeRequested_ = false;
    dirty_ = true;
    present();
    return true;
}

void SdlWindowBackend::closeDisplay() {
    if (!snapshot_.empty() && !gfx::writePng(snapshot_.c_str())) {
        consoleWrite(stderr, "Bild kann nicht geschrieben werden\n");
    }
    if (window_ == nullptr) return;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_Quit();
}

bool SdlWindowBackend::pollInput(Input& input) {
    input = Input{};
    presentIfChanged();
    gather(kIdleWaitMs);
    presentIfChanged();
    if (!keys_.empty()) {
        input = keys_.front();
        keys_.pop_front();
        return true;
    }
    if (closeRequested_) {
        closeRequested_ = false;
        input.key = Key{0x01, 0x1B, currentShift()};
        return true;
    }
    return false;
}

bool SdlWindowBackend::pollKey(Key& key) { return nextKeyOfInputs(key); }

int SdlWindowBackend::readChar() {
    if (window_ == nullptr) return -1;
    while (true) {
        presentIfChanged();
        gather(kCharWaitMs);
        while (!keys_.empty()) {
            const Input input = keys_.front();
            keys_.pop_front();
            if (input.kind == Input::Kind::key && keyHasChar(input.key)) return input.key.ascii;
        }
        if (closeRequested_) {
            closeRequested_ = false;
            return -1;
        }
    }
}

bool SdlWindowBackend::closed() const { return false; }

void SdlWindowBackend::bell() { consoleBell(); }

void SdlWindowBackend::setTitle(const std::string& utf8) {
    if (utf8 == title_) return;
    title_ = utf8;
    if (window_ == nullptr) return;
    SDL_SetWindowTitle(window_, title_.c_str());
    // On X11 the UTF-8 name is not always renewed with the plain one, and the
    // plain one should be ISO 8859-1: both are set here.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const ::Window xwindow = info.info.x11.window;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    const Atom utf8String = XInternAtom(display, "UTF8_STRING", False);
    XChangeProperty(display, xwindow, netName, utf8String, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(title_.data()),
                    static_cast<int>(title_.size()));
    const std::string latin1 = utf8ToLatin1Lossy(title_);
    XChangeProperty(display, xwindow, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(latin1.data()),
                    static_cast<int>(latin1.size()));
    XFlush(display);
}

void SdlWindowBackend::toggleFullscreen() {
    if (window_ == nullptr) return;
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    dirty_ = true;
}

bool SdlWindowBackend::gather(int waitMs) {
    if (window_ == nullptr) return false;
    SDL_Event event;
    // Each pump of the X connection costs; an idle loop pumps only inside
    // the wait, and what that pump queued is taken without pumping again.
    const bool ready = !keys_.empty() || closeRequested_;
    if (!ready) {
        runIdleHook();
        if (SDL_WaitEventTimeout(&event, waitMs)) handle(event);
    }
    drainQueue();
    if (held_ && SDL_WaitEventTimeout(&event, kTextWaitMs)) {
        handle(event);
        drainQueue();
    }
    flushHeld();
    return !keys_.empty() || closeRequested_;
}

void SdlWindowBackend::drainQueue() {
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        handle(event);
}

void SdlWindowBackend::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESIZED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESTORED:
                    dirty_ = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
            keyDown(event);
            break;
        case SDL_KEYUP:
            heldBits_ &= ~heldBitFor(event.key.keysym.scancode);
            break;
        case SDL_TEXTINPUT:
            textInput(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            mouseEvent(event);
            break;
        default:
            break;
    }
}

uint16_t SdlWindowBackend::currentShift() const {
    return shiftFromSdl(SDL_GetModState(), insertOn_, heldBits_);
}

void SdlWindowBackend::keyDown(const SDL_Event& event) {
    flushHeld();
    const SDL_Scancode scancode = event.key.keysym.scancode;
    heldBits_ |= heldBitFor(scancode);
    uint16_t shift = shiftFromSdl(event.key.keysym.mod, insertOn_, heldBits_);
    const KeyRow* row = rowForSdlScancode(layoutScancode(scancode, event.key.keysym.sym, shift));
    if (row == nullptr) return;
    Key key;
    bool valid;
    if (event.key.repeat) {
        valid = resolveKey(*row, shift, key);  // a held Ins toggles only once
    } else {
        valid = pressKey(*row, shift, key);
        insertOn_ = (shift & shiftbit::insertOn) != 0;
    }
    // A key that can type (no Ctrl, no left Alt; right Alt may be AltGr)
    // waits for its text.
    const bool printable = (valid && key.ascii >= 0x20) || (row->normal & 0xFF) >= 0x20;
    const bool typing = (shift & (shiftbit::ctrl | shiftbit::leftAlt)) == 0 &&
                        row->group != KeyGroup::grey && printable;
    if (typing) {
        held_ = true;
        heldValid_ = valid;
        heldKey_ = valid ? key : Key{static_cast<uint8_t>(row->normal >> 8), 0, shift};
        return;
    }
    if (valid) keys_.push_back(Input{Input::Kind::key, key, {}});
}

bool SdlWindowBackend::toPicture(int windowX, int windowY, int16_t& x, int16_t& y) const {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    // Events count in window points, the surface in pixels; they differ only
    // on screens that scale windows.
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (w > 0 && h > 0) {
        windowX = windowX * surface->w / w;
        windowY = windowY * surface->h / h;
    }
    const Placement place = placeFrame(surface->w, surface->h);
    int px = 0, py = 0;
    const bool inside = pictureFromWindow(place, windowX, windowY, px, py);
    if (!inside) {
        px = std::clamp((windowX - place.x) * gfx::kWidth / std::max(place.w, 1), 0,
                        gfx::kWidth - 1);
        py = std::clamp((windowY - place.y) * gfx::kHeight / std::max(place.h, 1), 0,
                        gfx::kHeight - 1);
    }
    x = static_cast<int16_t>(px);
    y = static_cast<int16_t>(py);
    return inside;
}

void SdlWindowBackend::pushMouse(const Mouse& mouse) {
    flushHeld();
    Input input;
    input.kind = Input::Kind::mouse;
    input.mouse = mouse;
    keys_.push_back(input);
}

void SdlWindowBackend::dragTo(int16_t x, int16_t y) {
    if (x == dragX_ && y == dragY_) return;
    // Motion that comes faster than it is taken joins the part still queued.
    if (!keys_.empty() && keys_.back().kind == Input::Kind::mouse &&
        keys_.back().mouse.kind == Mouse::Kind::drag && keys_.back().mouse.x2 == dragX_ &&
        keys_.back().mouse.y2 == dragY_) {
        keys_.back().mouse.x2 = x;
        keys_.back().mouse.y2 = y;
    } else {
        pushMouse(Mouse{Mouse::Kind::drag, dragX_, dragY_, x, y});
    }
    dragX_ = x;
    dragY_ = y;
}

void SdlWindowBackend::mouseEvent(const SDL_Event& event) {
    int16_t x = 0, y = 0;
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN: {
            const bool inside = toPicture(event.button.x, event.button.y, x, y);
            if (!inside) break;
            if (event.button.button == SDL_BUTTON_LEFT) {
                const bool twice = event.button.clicks >= 2 && event.button.clicks % 2 == 0;
                pushMouse(Mouse{twice ? Mouse::Kind::doubleClick : Mouse::Kind::click, x, y, 0, 0});
            } else if (event.button.button == SDL_BUTTON_RIGHT ||
                       event.button.button == SDL_BUTTON_MIDDLE) {
                dragging_ = true;
                dragX_ = x;
                dragY_ = y;
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (!dragging_) break;
            toPicture(event.motion.x, event.motion.y, x, y);
            dragTo(x, y);
            break;
        case SDL_MOUSEBUTTONUP:
            if (!dragging_ || (event.button.button != SDL_BUTTON_RIGHT &&
                               event.button.button != SDL_BUTTON_MIDDLE))
                break;
            toPicture(event.button.x, event.button.y, x, y);
            dragTo(x, y);
            dragging_ = false;
            break;
        case SDL_MOUSEWHEEL: {
            int wx = 0, wy = 0;
            SDL_GetMouseState(&wx, &wy);
            if (!toPicture(wx, wy, x, y)) break;
            int notches = event.wheel.y;
            if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            const Mouse::Kind kind = notches > 0 ? Mouse::Kind::wheelUp : Mouse::Kind::wheelDown;
            for (int i = 0; i < std::abs(notches); ++i) pushMouse(Mouse{kind, x, y, 0, 0});
            break;
        }
        default:
            break;
    }
}

void SdlWindowBackend::textInput(const char* utf8) {
    const auto* text = reinterpret_cast<const unsigned char*>(utf8);
    const size_t length = std::strlen(utf8);
    size_t i = 0;
    while (i < length) {
        const long cp = nextCodePoint(text, i);
        // Characters beyond ISO 8859-1 cannot be typed into the program.
        if (cp < 0x20 || cp > 0xFF || (cp >= 0x7F && cp < 0xA0)) continue;
        const auto c = static_cast<uint8_t>(cp);
        Key key;
        if (held_) {
            key = heldKey_;
            held_ = false;
        } else {
            bool shifted = false;
            const KeyRow* row = rowForChar(c, shifted);
            key = Key{static_cast<uint8_t>(row ? row->normal >> 8 : 0), 0, currentShift()};
        }
        key.ascii = c;
        keys_.push_back(Input{Input::Kind::key, key, {}});
    }
}

void SdlWindowBackend::flushHeld() {
    if (!held_) return;
    held_ = false;
    if (heldValid_) keys_.push_back(Input{Input::Kind::key, heldKey_, {}});
}

void SdlWindowBackend::presentIfChanged() {
    if (window_ == nullptr) return;
    if (dirty_ || gfx::frameGeneration() != shownGeneration_) present();
}

void SdlWindowBackend::present() {
    dirty_ = false;
    shownGeneration_ = gfx::frameGeneration();
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return;
    const Placement place = placeFrame(surface->w, surface->h);
    Uint32 colours[16];
    for (int i = 0; i < 16; ++i) {
        const gfx::Rgb& c = gfx::paletteColour(i);
        colours[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    const int bytes = surface->format->BytesPerPixel;
    const uint8_t* frame = gfx::framebuffer();
    std::vector<int> column(static_cast<size_t>(place.w));
    for (int dx = 0; dx < place.w; ++dx) column[dx] = dx * gfx::kWidth / place.w;
    for (int dy = 0; dy < place.h; ++dy) {
        const int y = place.y + dy;
        if (y < 0 || y >= surface->h) continue;
        const uint8_t* source = frame + (dy * gfx::kHeight / place.h) * gfx::kWidth;
        auto* target = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int dx = 0; dx < place.w; ++dx) {
            const int x = place.x + dx;
            if (x < 0 || x >= surface->w) continue;
            putPixel(target + x * bytes, bytes, colours[source[column[dx]] & 0x0F]);
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(window_);
}

}  // namespace platform
