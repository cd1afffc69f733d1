/*
 * Runs programs as child processes and checks what they draw on a private X server. ChildProcess
 * does the forking, waiting and killing; the run-to-end helper, the X server and the program
 * window are built on it, and the X tools go through the run-to-end helper. A window test starts
 * the server, opens the program's window, sends keys to its id and then compares screenshots with
 * a palette picture. Waiting is done by polling with a limit, since neither the server nor the
 * window is ready at once.
 */
#include "support_xvfb.h"

#include <X11/Xlib.h>
#include <fcntl.h>
#include <png.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "graph.h"
#include "sdl_window.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// mkstemp creates the file as well as choosing its name; the child later opens it without O_CREAT
// and so depends on it being there.
std::string tempFile(const char* what) {
    char templ[64];
    std::snprintf(templ, sizeof templ, "/tmp/wk_%s_XXXXXX", what);
    const int fd = mkstemp(templ);
    if (fd >= 0) close(fd);
    return templ;
}

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace

// A child still running is killed and then waited for, so that no zombie stays behind. The output
// files go last, so out() and err() work as long as the object lives.
ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !ended_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status_, 0);
    }
    if (!outPath_.empty()) unlink(outPath_.c_str());
    if (!errPath_.empty()) unlink(errPath_.c_str());
}

// True means only that the fork succeeded. Failures in the child show up later as exit codes: 126
// when its files or directory cannot be set up, 127 when the program cannot be executed.
bool ChildProcess::start(const ProcessOptions& opts) {
    if (opts.args.empty()) return false;
    outPath_ = tempFile("out");
    errPath_ = tempFile("err");
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(outPath_.c_str(), O_WRONLY | O_TRUNC);
        const int err = open(errPath_.c_str(), O_WRONLY | O_TRUNC);
        if (in < 0 || out < 0 || err < 0) _exit(126);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // A duplicate under another number does not inherit close-on-exec, which is how the pipe
        // end from Xvfb::start outlives execvp.
        if (opts.passFd >= 0) dup2(opts.passFd, 3);
        if (!opts.cwd.empty() && chdir(opts.cwd.c_str()) != 0) _exit(126);
        for (const std::string& name : opts.unsetEnv) unsetenv(name.c_str());
        // Setting comes after unsetting, so a name in both lists ends up set.
        for (const auto& [name, value] : opts.setEnv) setenv(name.c_str(), value.c_str(), 1);
        // The pointers borrow from opts.args, and execvp needs the null entry as the end mark.
        std::vector<char*> argv;
        for (const std::string& a : opts.args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ended_ = false;
    return true;
}

// The first call that finds the process ended also reaps it and keeps its status. From then on
// ended_ blocks further waitpid and kill calls, because the system may give the pid to another
// process.
bool ChildProcess::running() {
    if (pid_ <= 0 || ended_) return false;
    if (waitpid(pid_, &status_, WNOHANG) == pid_) ended_ = true;
    return !ended_;
}

// Polls every 10 ms. With timeoutMs = 25 it sleeps at 0, 10 and 20 and gives up at 30. A process
// ended by a signal yields true with exitCode still -1; one never started yields false.
bool ChildProcess::wait(int timeoutMs, int& exitCode) {
    exitCode = -1;
    for (int waited = 0; running(); waited += 10) {
        if (waited >= timeoutMs) return false;
        sleepMs(10);
    }
    if (pid_ <= 0) return false;
    if (WIFEXITED(status_)) exitCode = WEXITSTATUS(status_);
    return true;
}

void ChildProcess::signal(int sig) {
    if (running()) kill(pid_, sig);
}

std::string ChildProcess::out() const { return slurp(outPath_); }
std::string ChildProcess::err() const { return slurp(errPath_); }

ProcessResult runProcess(const ProcessOptions& opts, int timeoutSeconds) {
    ProcessResult result;
    ChildProcess child;
    if (!child.start(opts)) return result;
    if (!child.wait(timeoutSeconds * 1000, result.exitCode)) {
        child.signal(SIGKILL);
        child.wait(5000, result.exitCode);
        // The process may have ended by itself just before the signal, so the code is set back to
        // make a timeout show as -1 in any case.
        result.exitCode = -1;
    }
    result.out = child.out();
    result.err = child.err();
    return result;
}

bool haveProgram(const char* name) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
        // An empty entry in PATH stands for the current directory.
        const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (access(candidate.c_str(), X_OK) == 0) return true;
    }
    return false;
}

// SIGTERM lets the server remove its lock file and socket. If it is still there after three
// seconds it is killed, and the ChildProcess destructor reaps it.
Xvfb::~Xvfb() {
    if (!server_) return;
    server_->signal(SIGTERM);
    int code;
    if (!server_->wait(3000, code)) server_->signal(SIGKILL);
}

bool Xvfb::start(const std::string& screen) {
    // The server picks a free display itself and tells its number, so that
    // tests running side by side never share one.
    int fds[2];
    // Close-on-exec keeps the read end and the original write end out of the server, which gets
    // only its descriptor 3.
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    ProcessOptions opts;
    // Without -noreset the server resets when its last client leaves (SDL's
    // probe connection, or our own below), and a client that connects in
    // that moment finds no display.
    opts.args = {"Xvfb", "-displayfd", "3", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
    opts.passFd = fds[1];
    server_ = std::make_unique<ChildProcess>();
    const bool started = server_->start(opts);
    // With the parent's copy of the write end closed, a server that dies makes read return 0 and
    // ends the loop at once instead of after the full wait.
    close(fds[1]);
    std::string number;
    // Only polls that bring nothing count towards the 10 seconds. The number may come in pieces,
    // so reading goes on until its newline.
    for (int waited = 0; started && waited < 10000 && number.find('\n') == std::string::npos;) {
        struct pollfd p {
            fds[0], POLLIN, 0
        };
        if (poll(&p, 1, 100) > 0) {
            char buffer[16];
            const ssize_t n = read(fds[0], buffer, sizeof buffer);
            if (n <= 0) break;
            number.append(buffer, static_cast<size_t>(n));
        } else {
            waited += 100;
        }
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) {
        server_.reset();
        return false;
    }
    display_ = ":" + number.substr(0, number.find('\n'));
    // The number comes when the server listens; a client that gets through
    // shows that it also answers.
    for (int waited = 0; waited < 10000; waited += 50) {
        if (Display* probe = XOpenDisplay(display_.c_str())) {
            XCloseDisplay(probe);
            return true;
        }
        // A server that has ended will not answer any more, so the remaining tries are dropped.
        if (!server_->running()) break;
        sleepMs(50);
    }
    server_.reset();
    return false;
}

bool runOnDisplay(const std::string& display, std::vector<std::string> args, std::string* out,
                  int timeoutSeconds) {
    ProcessOptions opts;
    opts.args = std::move(args);
    opts.setEnv = {{"DISPLAY", display}};
    const ProcessResult result = runProcess(opts, timeoutSeconds);
    if (out != nullptr) *out = result.out;
    return result.exitCode == 0;
}

std::string findWindow(const std::string& display, const std::string& title) {
    for (int tries = 0; tries < 100; ++tries) {
        std::string out;
        // xdotool treats the title as a pattern, so a window whose name merely contains it matches
        // too.
        if (runOnDisplay(display, {"xdotool", "search", "--onlyvisible", "--name", title}, &out,
                         5)) {
            const size_t end = out.find('\n');
            if (end != std::string::npos && end > 0) return out.substr(0, end);
        }
        sleepMs(100);
    }
    return {};
}

// width and height are set only on success; rgb may already have been resized when decoding fails.
bool readPngRgb(const std::string& path, int& width, int& height, std::vector<unsigned char>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

bool screenshotWindow(const std::string& display, const std::string& window,
                      const std::string& path, int& width, int& height,
                      std::vector<unsigned char>& rgb) {
    if (!runOnDisplay(display, {"import", "-window", window, "png24:" + path})) return false;
    return readPngRgb(path, width, height, rgb);
}

bool sendKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys) {
    std::vector<std::string> args = {"xdotool", "windowfocus", "--sync", window,
                                     "key",     "--delay",     "30"};
    args.insert(args.end(), keys.begin(), keys.end());
    return runOnDisplay(display, args);
}

namespace {

// Walks over every window pixel and works out the colour it should have, black outside the
// picture's rectangle. Integer division maps back to the source pixel: for a 1280 x 1024 window at
// scale 2 the picture is 1280 x 960 at (0, 32), so window pixel (5, 37) takes picture pixel (2,
// 2), index 1282. A window smaller than the rectangle, or a picture of the wrong length, gives -1.
long mismatchesIn(const std::vector<unsigned char>& rgb, int width, int height,
                  const std::vector<uint8_t>& indices, int left, int top, int w, int h) {
    if (width < w || height < h || indices.size() != size_t(gfx::kWidth) * gfx::kHeight) return -1;
    long wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
            gfx::Rgb want{0, 0, 0};  // the black border around the picture
            if (x >= left && x < left + w && y >= top && y < top + h)
                want =
                    gfx::paletteColour(indices[size_t((y - top) * gfx::kHeight / h) * gfx::kWidth +
                                               (x - left) * gfx::kWidth / w]);
            if (p[0] != want.r || p[1] != want.g || p[2] != want.b) ++wrong;
        }
    }
    return wrong;
}

}  // namespace

long countMismatches(const std::vector<unsigned char>& rgb, int width, int height,
                     const std::vector<uint8_t>& indices, int scale) {
    const int w = gfx::kWidth * scale, h = gfx::kHeight * scale;
    // With an odd remainder the spare column or row falls to the right or bottom: width 1281 at
    // scale 2 gives left = 0.
    return mismatchesIn(rgb, width, height, indices, (width - w) / 2, (height - h) / 2, w, h);
}

long countMismatchesPlaced(const std::vector<unsigned char>& rgb, int width, int height,
                           const std::vector<uint8_t>& indices) {
    const platform::Placement p = platform::placeFrame(width, height);
    return mismatchesIn(rgb, width, height, indices, p.x, p.y, p.w, p.h);
}

bool startProgramWindow(ChildProcess& program, const std::string& display, const std::string& dir) {
    // Makes only the last part of the path, so the parent must exist; a directory already there is
    // accepted.
    std::filesystem::create_directory(dir);
    ProcessOptions opts;
    opts.args = {WK_BINARY};
    opts.cwd = dir;
    opts.setEnv = {{"DISPLAY", display}};
    // Either variable could make SDL choose another video driver than X11, and the window would
    // not appear on this display.
    opts.unsetEnv = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
    return program.start(opts);
}

std::string openProgramWindow(ChildProcess& program, const std::string& display,
                              const std::string& dir) {
    if (!startProgramWindow(program, display, dir)) return "";
    return findWindow(display, "Wabenkarte");
}

long showsPicture(const std::string& display, const std::string& window,
                  const std::vector<uint8_t>& picture, const std::string& shot, int& width,
                  int& height, int scale) {
    long wrong = -1;
    // Up to 50 tries, 100 ms apart, ending early at zero mismatches. A failed screenshot keeps the
    // count of the try before, and -1 is left when none succeeded.
    for (int tries = 0; tries < 50 && wrong != 0; ++tries) {
        std::vector<unsigned char> rgb;
        if (screenshotWindow(display, window, shot, width, height, rgb))
            wrong = scale == 0 ? countMismatchesPlaced(rgb, width, height, picture)
                               : countMismatches(rgb, width, height, picture, scale);
        if (wrong != 0) sleepMs(100);
    }
    return wrong;
}

namespace {

// The first XSync makes sure the server has destroyed the window before the second connection
// names it. The second XSync waits until the resulting BadWindow error has reached the Xlib error
// handler; the default handler ends the process, so a caller that wants to go on needs its own.
bool onAWindowAlreadyGone(const std::string& display, void (*request)(Display*, Window)) {
    Display* first = XOpenDisplay(display.c_str());
    Display* second = XOpenDisplay(display.c_str());
    if (first == nullptr || second == nullptr) return false;
    const Window window =
        XCreateSimpleWindow(first, DefaultRootWindow(first), 0, 0, 10, 10, 0, 0, 0);
    XDestroyWindow(first, window);
    XSync(first, False);
    request(second, window);
    XSync(second, False);
    XCloseDisplay(second);
    XCloseDisplay(first);
    return true;
}

}  // namespace

bool eventToAWindowAlreadyGone(const std::string& display) {
    // The lambda must stay without captures to convert to the plain function pointer.
    return onAWindowAlreadyGone(display, [](Display* d, Window window) {
        XEvent wakeup{};
        wakeup.xclient.type = ClientMessage;
        wakeup.xclient.window = window;
        wakeup.xclient.format = 8;
        XSendEvent(d, window, False, NoEventMask, &wakeup);
    });
}

bool mapAWindowAlreadyGone(const std::string& display) {
    return onAWindowAlreadyGone(display, [](Display* d, Window window) { XMapWindow(d, window); });
}

long cpuTicks(pid_t pid) {
    const std::string stat = slurp("/proc/" + std::to_string(pid) + "/stat");
    // The command name is in parentheses and may hold blanks; the fields
    // after it count from 3 (state). utime and stime are fields 14 and 15.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    // Skips the parenthesis and the blank after it: in "42 (a b) S 1" reading starts at S, which
    // is field 3.
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long utime = -1, stime = -1;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14) utime = std::atol(field.c_str());
        if (number == 15) {
            stime = std::atol(field.c_str());
            break;
        }
    }
    // Both stay -1 until their field is read, so a line that is too short gives -1 rather than a
    // partial sum.
    return utime < 0 || stime < 0 ? -1 : utime + stime;
}
