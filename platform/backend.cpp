#include "backend.h"

#include <cstdio>

#include "headless.h"

namespace platform {
namespace {

// Read when the display is lost, where nothing may be allocated.
char lostNote[201] = "";
void (*idleHook)() = nullptr;

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> instance;
    return instance;
}

}  // namespace

bool Backend::pollInput(Input& input) {
    input = Input{};
    return pollKey(input.key);
}

bool Backend::nextKeyOfInputs(Key& key) {
    Input input;
    while (pollInput(input))
        if (input.kind == Input::Kind::key) {
            key = input.key;
            return true;
        }
    return false;
}

Backend& backend() {
    // Drawing before anyone chose a backend goes to the framebuffer alone.
    if (!current()) current() = std::make_unique<HeadlessBackend>();
    return *current();
}

void setBackend(std::unique_ptr<Backend> backend) { current() = std::move(backend); }

void useHeadless() { setBackend(std::make_unique<HeadlessBackend>()); }

void setLostDisplayNote(const char* note) {
    std::snprintf(lostNote, sizeof lostNote, "%s", note != nullptr ? note : "");
}

const char* lostDisplayNote() { return lostNote; }

void setIdleHook(void (*hook)()) { idleHook = hook; }

void runIdleHook() {
    if (idleHook != nullptr) idleHook();
}

}  // namespace platform
