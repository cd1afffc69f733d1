// The backend without a window: the same framebuffer, keys from a key script.
#pragma once

#include <deque>
#include <string>

#include "backend.h"
#include "keyscript.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    // No script: no key ever waits and readChar has nothing to give; the
    // backend never counts as closed. For tests that only draw or feed keys.
    HeadlessBackend() = default;
    // A script run: when the script is used up the backend is closed for
    // good. snapshot (may be empty) receives the screen when the program
    // leaves graphics mode.
    HeadlessBackend(const KeyScript& script, std::string snapshot);

    // Appends items to the input still to come. For tests.
    void feed(const KeyScript& items);

    bool openDisplay() override;
    void closeDisplay() override;
    bool pollKey(Key& key) override;
    bool pollInput(Input& input) override;
    int readChar() override;
    bool closed() const override;
    void bell() override;
    void setTitle(const std::string& utf8) override;

    int bellsRung() const { return bells_; }
    // The title a window would show.
    const std::string& title() const { return title_; }

private:
    // Takes snapshot items off the front; true when a key item is next.
    bool nextKeyWaiting();

    std::deque<ScriptItem> input_;
    std::string snapshot_;
    bool closeAtEnd_ = false;
    int bells_ = 0;
    std::string title_;
};

}  // namespace platform
