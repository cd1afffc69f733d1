/*
 * Plays a queue of script items as the program's input and writes the screen to a PNG file when a
 * snapshot item comes up or the display closes. The readers here call nextKeyWaiting first, so a
 * snapshot shows the screen as it is when the program asks for more input. After a script run is
 * used up, pollInput keeps giving Esc and closed turns true, while readChar returns -1.
 */
#include "headless.h"

#include <cstdio>

#include "console.h"
#include "graph.h"
#include "keymap.h"

namespace platform {
namespace {

// A failed write is only reported on stderr; the run goes on.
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
    // Snapshots in a row are written in one call, since none of them is input.
    while (!input_.empty() && input_.front().kind == ScriptItem::Kind::snapshot) {
        writeSnapshot(input_.front().path);
        input_.pop_front();
    }
    return !input_.empty();
}

bool HeadlessBackend::pollInput(Input& input) {
    input = Input{};
    if (nextKeyWaiting()) {
        const ScriptItem& item = input_.front();
        input.kind = item.kind == ScriptItem::Kind::mouse ? Input::Kind::mouse : Input::Kind::key;
        input.key = item.key;
        input.mouse = item.mouse;
        input_.pop_front();
        return true;
    }
    // Esc is not queued, so each further poll gets it again.
    if (closeAtEnd_) {
        input.key = kEscape;
        return true;
    }
    return false;
}

bool HeadlessBackend::pollKey(Key& key) { return nextKeyOfInputs(key); }

int HeadlessBackend::readChar() {
    while (nextKeyWaiting()) {
        const ScriptItem item = input_.front();
        input_.pop_front();
        // A key without a character (F1, an arrow) or a mouse action gives
        // the console nothing.
        if (item.kind == ScriptItem::Kind::key && keyHasChar(item.key)) return item.key.ascii;
    }
    return -1;
}

void HeadlessBackend::setTitle(const std::string& utf8) { title_ = utf8; }

// A snapshot left at the end still counts as input until a reader takes it off.
bool HeadlessBackend::closed() const { return closeAtEnd_ && input_.empty(); }

void HeadlessBackend::bell() {
    ++bells_;
    consoleBell();
}

}  // namespace platform
