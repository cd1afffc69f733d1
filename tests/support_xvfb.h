// Running the program as a process, and a real X display for it: Xvfb,
// xdotool for key events, ImageMagick's import for screenshots.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct ProcessOptions {
    std::vector<std::string> args;  // args[0] is the program (a path or a name on PATH)
    std::string cwd;                // empty: the test's working directory
    std::vector<std::pair<std::string, std::string>> setEnv;
    std::vector<std::string> unsetEnv;
    int passFd = -1;  // handed to the process as its descriptor 3
};

struct ProcessResult {
    int exitCode = -1;  // -1 when it was killed or timed out
    std::string out, err;
};

// Runs the process to its end (killing it after timeoutSeconds).
ProcessResult runProcess(const ProcessOptions& opts, int timeoutSeconds = 30);

// A process running beside the test; killed when the object goes.
class ChildProcess {
public:
    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const ProcessOptions& opts);
    pid_t pid() const { return pid_; }
    bool running();
    // Waits up to timeoutMs for the end; false when it is still running.
    bool wait(int timeoutMs, int& exitCode);
    void signal(int sig);
    std::string out() const;
    std::string err() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = 0;
    std::string outPath_, errPath_;
};

// True when name is an executable on PATH.
bool haveProgram(const char* name);

// An X server of its own on a free display number, answering when start()
// returns true, stopped at destruction.
class Xvfb {
public:
    ~Xvfb();
    // "1280x1024x24" and the like.
    bool start(const std::string& screen = "1280x1024x24");
    const std::string& display() const { return display_; }

private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

// Runs an X client (xdotool, import) on display; its stdout into out.
bool runOnDisplay(const std::string& display, std::vector<std::string> args,
                  std::string* out = nullptr, int timeoutSeconds = 20);
// The window id of the first window with that title, waiting for it to map.
std::string findWindow(const std::string& display, const std::string& title);
// A screenshot of one window as RGB bytes.
bool screenshotWindow(const std::string& display, const std::string& window,
                      const std::string& path, int& width, int& height,
                      std::vector<unsigned char>& rgb);
// Focuses the window and types the keys (xdotool key names: "Escape",
// "KP_Add", "shift+n").
bool sendKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys);
// Pixels of a window screenshot that differ from the 640 x 480 palette
// picture shown at an integer scale, centred; -1 when the sizes do not fit.
long countMismatches(const std::vector<unsigned char>& rgb, int width, int height,
                     const std::vector<uint8_t>& indices, int scale);
// The same for the picture placed as the window places it in a window of
// that size (any scale, nearest neighbour).
long countMismatchesPlaced(const std::vector<unsigned char>& rgb, int width, int height,
                           const std::vector<uint8_t>& indices);
// The program (WK_BINARY) in a window on the display, working in the folder
// dir, which is made first.
bool startProgramWindow(ChildProcess& program, const std::string& display, const std::string& dir);
// Starts the program's window as above and finds it: its id, or empty when
// the program did not start or shows no window.
std::string openProgramWindow(ChildProcess& program, const std::string& display,
                              const std::string& dir);
// Screenshots (to shot) until the window shows the picture: it may be mapped,
// or have handled the keys, a moment before it shows the result. The
// mismatching pixels of the last try; scale 0: as the window places it.
long showsPicture(const std::string& display, const std::string& window,
                  const std::vector<uint8_t>& picture, const std::string& shot, int& width,
                  int& height, int scale = 2);
bool readPngRgb(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb);

// X requests on a window already gone: a fresh window is destroyed over one
// connection, then, over a second one and synchronously, an event is sent to
// it (as SDL's wakeup is) or it is mapped. False when the display cannot be
// opened.
bool eventToAWindowAlreadyGone(const std::string& display);
bool mapAWindowAlreadyGone(const std::string& display);

// CPU time (user + system) the process has used so far, in clock ticks;
// -1 when it cannot be read.
long cpuTicks(pid_t pid);
