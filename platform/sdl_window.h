// The real window: the framebuffer scaled up sharply, keys from SDL.
#pragma once

#include <deque>
#include <string>

#include "backend.h"

union SDL_Event;
struct SDL_Window;

namespace platform {

// Where the 640 x 480 picture goes in a window of the given size, centred
// with its aspect kept: the largest integer scale that fits when it fills
// the window nearly as well as the largest fitting scale, else that scale
// (nearest neighbour, so pixels stay sharp).
struct Placement {
    int x, y, w, h;
};
Placement placeFrame(int windowW, int windowH);
// The picture pixel shown at a point of the window; false in the bars
// around the picture.
bool pictureFromWindow(const Placement& place, int windowX, int windowY, int& x, int& y);
// The window's first scale: the largest integer scale for which the window
// fits the desktop area, at least 1.
int initialScale(int desktopW, int desktopH);
// Makes the BadWindow that the server answers to an event sent to a window
// already gone harmless for the whole process (SDL's wakeup for the last
// key); every other X error stays fatal. openDisplay calls it before SDL
// starts; calling it again changes nothing.
void tolerateLateWakeups();

class SdlWindowBackend : public Backend {
public:
    // snapshot (may be empty) receives the screen when graphics mode ends.
    explicit SdlWindowBackend(std::string snapshot = {});
    ~SdlWindowBackend() override;

    bool openDisplay() override;
    void closeDisplay() override;
    bool pollKey(Key& key) override;
    bool pollInput(Input& input) override;
    int readChar() override;
    bool closed() const override;
    void bell() override;
    void setTitle(const std::string& utf8) override;
    void toggleFullscreen() override;

private:
    // Takes the events that are waiting, and waits up to waitMs for one when
    // nothing is ready. True when a key or a close request is ready.
    bool gather(int waitMs);
    void drainQueue();
    void handle(const SDL_Event& event);
    void keyDown(const SDL_Event& event);
    void mouseEvent(const SDL_Event& event);
    void pushMouse(const Mouse& mouse);
    // The picture pixel under a point of the window, clamped into the
    // picture; false when the point lies in the bars around it.
    bool toPicture(int windowX, int windowY, int16_t& x, int16_t& y) const;
    void dragTo(int16_t x, int16_t y);
    void textInput(const char* utf8);
    void flushHeld();
    uint16_t currentShift() const;
    void presentIfChanged();
    void present();

    std::string snapshot_;
    SDL_Window* window_ = nullptr;
    std::deque<Input> keys_;
    std::string title_ = "Wabenkarte";
    // A drag with the right or middle button: where the part not yet
    // queued starts.
    bool dragging_ = false;
    int16_t dragX_ = 0, dragY_ = 0;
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
