#include "backend.h"

#include "headless.h"

namespace platform {
namespace {

std::unique_ptr<Backend>& current() {
    static std::unique_ptr<Backend> instance;
    return instance;
}

}  // namespace

Backend& backend() {
    // Drawing before anyone chose a backend goes to the framebuffer alone.
    if (!current()) current() = std::make_unique<HeadlessBackend>();
    return *current();
}

void setBackend(std::unique_ptr<Backend> backend) { current() = std::move(backend); }

void useHeadless() { setBackend(std::make_unique<HeadlessBackend>()); }

}  // namespace platform
