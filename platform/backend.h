// Where the surface is shown and where keys and console characters come
// from: a real SDL2 window or a headless stand-in driven by a key script.
// Nothing above the platform layer can tell the two apart.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace platform {

// One key as the PC keyboard services report it.
struct Key {
    uint8_t scan = 0;    // PC scan code (0xE0 for keypad Enter)
    uint8_t ascii = 0;   // character code, ISO 8859-1; 0xE0 for grey keys
    uint16_t shift = 0;  // shift-state bits, read after the key
};

// One mouse action, in pixels of the 640 x 480 picture.
struct Mouse {
    enum class Kind : uint8_t { click, doubleClick, wheelUp, wheelDown, drag };
    Kind kind = Kind::click;
    int16_t x = 0, y = 0;    // the pointer; for a drag where it started
    int16_t x2 = 0, y2 = 0;  // for a drag: where it ended
};

// What the user did next: a key or a mouse action.
struct Input {
    enum class Kind : uint8_t { key, mouse };
    Kind kind = Kind::key;
    Key key;
    Mouse mouse;
};

class Backend {
public:
    virtual ~Backend() = default;
    // Graphics mode on / off. open returns false when no display can be had.
    virtual bool openDisplay() = 0;
    virtual void closeDisplay() = 0;
    // Takes the next key if one is waiting. Never waits for a key, but may
    // sleep a few milliseconds when none is waiting, so that polling loops
    // stay idle. Shows the framebuffer when it changed.
    virtual bool pollKey(Key& key) = 0;
    // The same for keys and mouse actions in the order they came. pollKey
    // drops the mouse actions it passes, as a dialog ignores clicks. The
    // default knows no mouse.
    virtual bool pollInput(Input& input);
    // A console character without echo, waiting for it; -1 when none can
    // come (the script is at its end, or the window was asked to close
    // while waiting: then -1 once, and the window stays open).
    virtual int readChar() = 0;
    // True for good once the key script has run out; pollKey then gives
    // Escape every time and readChar -1. A window never closes itself: a
    // close request gives one Escape from pollKey (or one -1 from readChar).
    virtual bool closed() const = 0;
    virtual void bell() = 0;
    // The window's title (UTF-8) and full screen; nothing where there is no window.
    virtual void setTitle(const std::string& /*utf8*/) {}
    virtual void toggleFullscreen() {}

protected:
    // pollKey through pollInput: the next key, passing mouse actions by.
    bool nextKeyOfInputs(Key& key);
};

Backend& backend();
void setBackend(std::unique_ptr<Backend> backend);
// A headless backend without a script: for tests that only draw.
void useHeadless();

// A line the program prints after "Verbindung zur Anzeige verloren!" when
// the display goes away (where unsaved work was kept); empty for none. The
// text is copied and cut at 200 characters.
void setLostDisplayNote(const char* note);
// Called by a backend each time before it waits for input (the window's
// event wait), for work that must not wait for the next key; null for none.
void setIdleHook(void (*hook)());
void runIdleHook();
const char* lostDisplayNote();

}  // namespace platform
