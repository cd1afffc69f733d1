#include "headless.h"

#include <cstdio>

#include "console.h"
#include "graph.h"
#include "keymap.h"

namespace platform {
namespace {

void writeSnapshot(const std::string& path) {
    if (path.empty()) return;
    if (!gfx::writePng(path.c_str())) {
        char buffer[300];
        std::snprintf(buffer, sizeof buffer, "Bild %.200s kann nicht geschrieben werden\n",
                      path.c_str());
        consoleWrite(stderr, buffer);
    }
}

constexpr Key kEscape{0x01, 0x1B, 0};

}  // namespace

HeadlessBackend::HeadlessBackend(const KeyScript& script, std::string snapshot)
    : input_(script.begin(), script.end()), snapshot_(std::move(snapshot)), closeAtEnd_(true) {}

void HeadlessBackend::feed(const KeyScript& items) {
    input_.insert(input_.end(), items.begin(), items.end());
}

bool HeadlessBackend::openDisplay() { return true; }

void HeadlessBackend::closeDisplay() { writeSnapshot(snapshot_); }

bool HeadlessBackend::nextKeyWaiting() {
    while (!input_.empty() && input_.front().kind == ScriptItem::Kind::snapshot) {
        writeSnapshot(input_.front().path);
        input_.pop_front();
    }
    return !input_.empty();
}

bool HeadlessBackend::pollKey(Key& key) {
    if (nextKeyWaiting()) {
        key = input_.front().key;
        input_.pop_front();
        return true;
    }
    if (closeAtEnd_) {
        key = kEscape;
        return true;
    }
    return false;
}

int HeadlessBackend::readChar() {
    while (nextKeyWaiting()) {
        const Key key = input_.front().key;
        input_.pop_front();
        // A key without a character (F1, an arrow) gives the console nothing.
        if (keyHasChar(key)) return key.ascii;
    }
    return -1;
}

bool HeadlessBackend::closed() const { return closeAtEnd_ && input_.empty(); }

void HeadlessBackend::bell() {
    ++bells_;
    consoleBell();
}

}  // namespace platform
