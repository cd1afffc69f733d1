// Bands in child processes: the drawing code keeps its state process-wide
// (surface, pen, map, trace labels), and a child of its own gives every band
// all of it untouched by the others. Each child returns its rows through a
// pipe; the parent puts them into the PNG in order.
#include "picture.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <set>

#include "pngstream.h"

namespace worldexport {

namespace {

struct Piece {
    int band;
    Rect rect;
};

// A running child as the parent sees it: fd is the pipe's read end, piece an index into the list
// of pieces, data what has arrived so far.
struct Child {
    pid_t pid;
    int fd;
    size_t piece;
    std::vector<uint8_t> data;
};

// A pipe may take only part of the data, so the loop goes on with the rest and repeats a call
// broken off by a signal. With n = 0, as for an empty damaged list, it succeeds without writing.
bool writeAll(int fd, const void* data, size_t n) {
    const auto* p = static_cast<const uint8_t*>(data);
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) return false;
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// The child's answer: the count of damaged positions, the positions, the rows.
[[noreturn]] void runChild(const World& w, const DrawOptions& o, const Rect& r, int fd) {
    // The inherited handler would only set this child's copy of the flag, which drawRect does not
    // look at; with the default action a stop ends the child at once.
    signal(SIGINT, SIG_DFL);
    signal(SIGTERM, SIG_DFL);
    openNoTable();
    std::vector<uint8_t> rows;
    std::vector<GFPos> damaged;
    if (!drawRect(w, o, r, rows, damaged)) _exit(1);
    const uint32_t n = static_cast<uint32_t>(damaged.size());
    const bool ok = writeAll(fd, &n, sizeof n) &&
                    writeAll(fd, damaged.data(), damaged.size() * sizeof(GFPos)) &&
                    writeAll(fd, rows.data(), rows.size());
    // _exit leaves the stdio buffers copied by fork alone; exit would flush them, and PNG bytes of
    // the parent could land in the file twice.
    _exit(ok ? 0 : 1);
}

// Pieces run left to right, then down, so piece k of a band has the index band * piecesPerBand +
// k, which writePicture relies on. The last column and band are cut to the picture's size.
std::vector<Piece> piecesOf(const World& w) {
    std::vector<Piece> pieces;
    int band = 0;
    for (int64_t y = 0; y < w.height; y += kBandHeight, ++band)
        for (int64_t x = 0; x < w.width; x += kPieceWidth)
            pieces.push_back({band,
                              {w.originX + x, w.originY + y,
                               w.originX + std::min<int64_t>(x + kPieceWidth, w.width),
                               w.originY + std::min<int64_t>(y + kBandHeight, w.height)}});
    return pieces;
}

// Splits a finished child's answer into damaged positions and rows.
bool takeAnswer(Child& c, const Rect& r, std::vector<GFPos>& damaged) {
    const std::vector<uint8_t>& d = c.data;
    uint32_t n = 0;
    if (d.size() < sizeof n) return false;
    std::memcpy(&n, d.data(), sizeof n);
    const size_t head = sizeof n + static_cast<size_t>(n) * sizeof(GFPos);
    const size_t rows = static_cast<size_t>(packedBytes(r.x1 - r.x0) * (r.y1 - r.y0));
    // The size must match exactly, so an answer cut short or too long is refused before anything
    // is taken from it.
    if (d.size() != head + rows) return false;
    for (uint32_t i = 0; i < n; ++i) {
        GFPos p;
        std::memcpy(&p, d.data() + sizeof n + i * sizeof(GFPos), sizeof p);
        damaged.push_back(p);
    }
    c.data.erase(c.data.begin(), c.data.begin() + static_cast<std::ptrdiff_t>(head));
    return true;
}

// Each entry must be a child not yet reaped: kill with pid -1 would signal every process it is
// allowed to reach. The waitpid leaves no zombie behind.
void endChildren(std::vector<Child>& active) {
    for (Child& c : active) {
        kill(c.pid, SIGKILL);
        close(c.fd);
        waitpid(c.pid, nullptr, 0);
    }
    active.clear();
}

}  // namespace

PictureResult writePicture(const World& w, const DrawOptions& o, int processes, std::FILE* file,
                           const std::function<void(int64_t)>& progress, const volatile int& stop) {
    PictureResult result;
    const std::vector<Piece> pieces = piecesOf(w);
    const int piecesPerBand = static_cast<int>((w.width + kPieceWidth - 1) / kPieceWidth);
    processes = std::max(1, processes);

    PngStream png;
    if (!png.begin(file, static_cast<uint32_t>(w.width), static_cast<uint32_t>(w.height)))
        return result;
    std::fflush(stdout);
    std::fflush(stderr);

    std::vector<Child> active;
    std::map<size_t, std::vector<uint8_t>> finished;  // piece -> rows
    // Neighbouring pieces may read the same damaged file; it is reported once.
    std::set<int64_t> seen;
    // Pieces start in index order, so the memory limit cannot stall the band due: if no child runs
    // and that band is incomplete, fewer than piecesPerBand results are held and another start is
    // allowed.
    size_t next = 0;  // next piece to start
    int bandDue = 0;  // next band to write
    const int bands = static_cast<int>(pieces.size()) / piecesPerBand;
    // Pieces are joined byte by byte, so kPieceWidth has to be even; only the last piece of a band
    // may have an odd width.
    std::vector<uint8_t> row(static_cast<size_t>(packedBytes(w.width)));
    bool failed = false;

    while (bandDue < bands && !failed) {
        if (stop) {
            endChildren(active);
            result.interrupted = true;
            return result;
        }
        // Pieces drawn ahead of the band due are held in memory: no more
        // than the processes and one band.
        while (static_cast<int>(active.size()) < processes && next < pieces.size() &&
               static_cast<int>(active.size() + finished.size()) < processes + piecesPerBand) {
            int fds[2];
            if (pipe(fds) != 0) {
                failed = true;
                break;
            }
            const pid_t pid = fork();
            if (pid < 0) {
                close(fds[0]);
                close(fds[1]);
                failed = true;
                break;
            }
            if (pid == 0) {
                close(fds[0]);
                // Read ends inherited from earlier children would keep those siblings' pipes open
                // after the parent is gone, and their writes could block instead of failing.
                for (const Child& c : active) close(c.fd);
                runChild(w, o, pieces[next].rect, fds[1]);
            }
            // The parent's copy of the write end must go, or read would never report the end of
            // the answer; closed before the next fork, it is not inherited either.
            close(fds[1]);
            active.push_back({pid, fds[0], next, {}});
            ++next;
        }
        if (failed) break;

        std::vector<pollfd> polls;
        // polls[i] belongs to active[i], so active must keep its order and size until the finished
        // children are removed below.
        for (const Child& c : active) polls.push_back({c.fd, POLLIN, 0});
        // The 200 ms limit lets a stop be noticed while no child sends anything. After EINTR
        // revents are still 0, so the round passes without reading.
        if (!polls.empty() && poll(polls.data(), polls.size(), 200) < 0 && errno != EINTR) {
            failed = true;
            break;
        }
        for (size_t i = 0; i < polls.size(); ++i) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = active[i];
            uint8_t buffer[1 << 16];
            const ssize_t k = read(c.fd, buffer, sizeof buffer);
            if (k < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (k > 0) {
                c.data.insert(c.data.end(), buffer, buffer + k);
                continue;
            }
            // End of the answer: the child must have ended well and said all.
            close(c.fd);
            c.fd = -1;
            int status = 0;
            waitpid(c.pid, &status, 0);
            c.pid = -1;
            std::vector<GFPos> damaged;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
                !takeAnswer(c, pieces[c.piece].rect, damaged)) {
                failed = true;
                continue;
            }
            for (const GFPos& p : damaged)
                if (seen.insert(key(p)).second) result.damaged.push_back(p);
            finished[c.piece] = std::move(c.data);
        }
        // Reaped children go before a failure can end the loop, so endChildren never meets one.
        active.erase(
            std::remove_if(active.begin(), active.end(), [](const Child& c) { return c.fd < 0; }),
            active.end());

        // Write every band whose pieces are all there.
        while (bandDue < bands && !failed) {
            const size_t first = static_cast<size_t>(bandDue) * piecesPerBand;
            bool complete = true;
            for (int k = 0; k < piecesPerBand; ++k)
                complete = complete && finished.count(first + k);
            if (!complete) break;
            const Rect& band = pieces[first].rect;
            for (int64_t y = 0; y < band.y1 - band.y0 && !failed; ++y) {
                size_t at = 0;
                for (int k = 0; k < piecesPerBand; ++k) {
                    const Rect& r = pieces[first + k].rect;
                    const size_t n = static_cast<size_t>(packedBytes(r.x1 - r.x0));
                    std::memcpy(row.data() + at, finished[first + k].data() + y * n, n);
                    at += n;
                }
                failed = !png.row(row.data());
            }
            for (int k = 0; k < piecesPerBand; ++k) finished.erase(first + k);
            ++bandDue;
            // The last band may be short; cut to the height, the count reaches the total exactly,
            // which finishes the progress line.
            progress(std::min<int64_t>(static_cast<int64_t>(bandDue) * kBandHeight, w.height));
        }
    }
    if (failed) {
        endChildren(active);
        return result;
    }
    result.ok = png.end();
    return result;
}

}  // namespace worldexport
