// The real window: the framebuffer scaled up sharply, keys from SDL.
#pragma once

#include <deque>
#include <string>

#include "backend.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

// Where the 640 x 480 picture goes in a window of the given size: the
// largest integer scale that fits, centred; a window smaller than the
// picture gets it shrunk to fit (nearest neighbour, aspect kept).
struct Placement {
    int x, y, w, h;
};
Placement placeFrame(int windowW, int windowH);
// The window's first scale: the largest integer scale for which the window
// fits the desktop area, at least 1.
int initialScale(int desktopW, int desktopH);

class SdlWindowBackend : public Backend {
public:
    // snapshot (may be empty) receives the screen when graphics mode ends.
    explicit SdlWindowBackend(std::string snapshot = {});
    ~SdlWindowBackend() override;

    bool openDisplay() override;
    void closeDisplay() override;
    bool pollKey(Key& key) override;
    int readChar() override;
    bool closed() const override;
    void bell() override;

private:
    // Takes the events that are waiting, and waits up to waitMs for one when
    // nothing is ready. True when a key or a close request is ready.
    bool gather(int waitMs);
    void drainQueue();
    void handle(const SDL_Event& event);
    void keyDown(const SDL_Event& event);
    void textInput(const char* utf8);
    void flushHeld();
    uint16_t currentShift() const;
    void presentIfChanged();
    void present();

    std::string snapshot_;
    SDL_Window* window_ = nullptr;
    std::deque<Key> keys_;
    // A key down that may be followed by the text it types; the text gives
    // the character, so that the user's layout is honoured.
    bool held_ = false;
    bool heldValid_ = false;
    Key heldKey_;
    bool closeRequested_ = false;
    bool insertOn_ = false;
    uint16_t heldBits_ = 0;
    bool dirty_ = true;
    uint64_t shownGeneration_ = 0;
};

}  // namespace platform
