/*
 * Builds worlds whose content follows from position and field number alone, runs the export
 * program as a child process and turns its PNG files into palette indices. schreibeWelt joins the
 * records of weltZeile into files. starte and starteKind share spawn, but only starte captures
 * stderr and waits. leseBild maps each pixel to one of 16 palette entries, so a test can check
 * pictures by index.
 */
#include "support_export.h"

#include <fcntl.h>
#include <png.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "feldinfo.h"
#include "graph.h"
#include "support_tempdir.h"

// The second step keeps negative positions in 0 to 2: X = -5 and k = 1 give -4 % 3 = -1, then 2.
int provinzVon(GFPos p, int k) { return ((k + p.X) % 3 + 3) % 3; }

std::string weltZeile(GFPos p, int k) {
    // The mask makes h non-negative, as the table lookups below need: X = -1, Y = 0, k = 1 give
    // -2, which becomes 32766.
    const int h = (p.X * 7 + p.Y * 13 + k * 5) & 0x7fff;
    const char* gelaende = GelaendeInfoList[h % kGelaendeAnzahl].Gelaendeverbal;
    // Few buildings, so that most centres show the terrain.
    const char* bauwerk =
        BauwerksInfoList[h % 5 == 0 ? h % kBauwerkAnzahl : kBauwerkAnzahl - 1].dasBauwerkverbal;
    // Side 6 is written first and side 1 last, so bits 5 gives "000101".
    auto seiten = [](int bits) {
        std::string s;
        for (int side = 6; side >= 1; --side) s += (bits >> (side - 1)) & 1 ? '1' : '0';
        return s;
    };
    std::ostringstream line;
    line << k << ";" << gelaende << ";" << bauwerk << ";O" << p.X << "_" << p.Y << "_" << k
         << ";Provinz" << provinzVon(p, k) << ";Reich" << ((p.X + p.Y) & 1) << ";"
         << seiten(h % 4 == 0 ? h % 64 : 0) << ";" << seiten(h % 7 == 0 ? 2 : 0) << ";"
         << seiten(h % 9 == 0 ? 5 : 0) << ";" << (h % 11 == 0 ? 1 : 0) << ";" << (k % 2) << ";"
         << (h % 13 == 0 ? 1 : 0) << ";\n";
    return line.str();
}

void schreibeWelt(const std::vector<GFPos>& felder) {
    for (const GFPos& p : felder) {
        std::string text;
        for (int k = 1; k <= 48; ++k) text += weltZeile(p, k);
        writeFile(std::to_string(p.X) + "_" + std::to_string(p.Y) + ".WDW", text);
    }
}

namespace {

pid_t spawn(const std::vector<std::string>& args, int errFd) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(errFd >= 0 ? errFd : devNull, 2);
        dup2(devNull, 1);
        std::vector<char*> argv;
        // argv only points into binary and copy, so both must live until execv.
        std::string binary = WK_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; warteAuf then reports 127. _exit skips the exit handlers
        // and stream buffers inherited from the test process.
        _exit(127);
    }
    return pid;
}

}  // namespace

int starteKind(const std::vector<std::string>& args) { return spawn(args, -1); }

int warteAuf(int pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by signal 9 gives 137, apart from ordinary small exit codes.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Lauf starte(const std::vector<std::string>& args) {
    Lauf lauf;
    char errName[] = "/tmp/wk_exportXXXXXX";
    const int errFd = mkstemp(errName);
    if (errFd < 0) return lauf;
    // The child has ended before the file is read, so its stderr is complete.
    lauf.exitCode = warteAuf(spawn(args, errFd));
    close(errFd);
    lauf.err = readFile(errName);
    std::remove(errName);
    return lauf;
}

bool leseBild(const std::string& path, Bild& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: three
    // bytes per pixel here, hence the 3 * i below.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (size_t i = 0; i < out.pixels.size(); ++i) {
        int index = -1;
        for (int c = 0; c < 16 && index < 0; ++c) {
            const gfx::Rgb& p = gfx::paletteColour(c);
            if (p.r == rgb[3 * i] && p.g == rgb[3 * i + 1] && p.b == rgb[3 * i + 2]) index = c;
        }
        // One colour outside the palette rejects the picture. out already has its size and some
        // pixels by then, so it counts only when true is returned.
        if (index < 0) return false;
        out.pixels[i] = static_cast<uint8_t>(index);
    }
    return true;
}
