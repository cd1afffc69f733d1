// Minimal backend registry with a headless stand-in, enough for the surface
// and its tests; the keyboard side (key scripts, the SDL window) comes later.
#include "backend.h"

namespace platform {

namespace {

class Headless : public Backend {
public:
    bool openDisplay() override { return true; }
    void closeDisplay() override {}
    bool pollKey(Key&) override { return false; }
    int readChar() override { return -1; }
    bool closed() const override { return true; }
    void bell() override {}
};

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> instance;
    return instance;
}

}  // namespace

Backend& backend() {
    if (!current()) current() = std::make_unique<Headless>();
    return *current();
}

void setBackend(std::unique_ptr<Backend> backend) { current() = std::move(backend); }

void useHeadless() { current() = std::make_unique<Headless>(); }

}  // namespace platform
