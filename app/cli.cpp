#include "cli.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "backend.h"
#include "check.h"
#include "console.h"
#include "headless.h"
#include "hilfe.h"
#include "keyscript.h"
#include "sdl_window.h"

namespace {

const char kUsage[] =
    "Aufruf: wabenkarte [--dir VERZEICHNIS] [--snapshot BILD.png]\n"
    "        wabenkarte --headless [--keys DATEI] [--snapshot BILD.png] [--dir VERZEICHNIS]\n"
    "        wabenkarte check [--dir VERZEICHNIS]\n"
    "        wabenkarte --help | --version\n"
    "\n"
    "Ohne Argumente \xF6"
    "ffnet das Programm sein Fenster und bearbeitet die Karte im\n"
    "aktuellen Verzeichnis.\n"
    "\n"
    "  --headless         ohne Fenster; Tasten und Eingaben kommen aus dem Tastenskript\n"
    "  --keys DATEI       das Tastenskript (UTF-8) eines Laufs ohne Fenster\n"
    "  --snapshot DATEI   schreibt das Bild beim Verlassen des Grafikmodus als PNG\n"
    "  --dir VERZEICHNIS  wechselt vor dem Start in dieses Verzeichnis\n"
    "  check              prueft die Grossfeld-Dateien und GFTAB.DAT, aendert nichts;\n"
    "                     jedes Problem als DATEI:ZEILE: Grund, Ende 1 bei Problemen\n"
    "  --help             diese Hilfe\n"
    "  --version          die Version\n"
    "\n"
    "Tasten und Maus (Zb = Ziffernblock):\n";

struct ValueOption {
    const char* name;
    std::string CommandLine::*field;
};
const ValueOption kValueOptions[] = {
    {"--keys", &CommandLine::keys},
    {"--snapshot", &CommandLine::snapshot},
    {"--dir", &CommandLine::dir},
};

CommandLine usage(const char* format, const char* argument) {
    CommandLine result;
    result.action = CommandLine::Action::usage;
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format,
                  platform::utf8ToLatin1Lossy(argument).substr(0, 100).c_str());
    result.error = buffer;
    return result;
}

std::string fromStart(const std::string& start, const std::string& path) {
    if (path.empty() || path[0] == '/' || start.empty()) return path;
    return start + "/" + path;
}

}  // namespace

const char* usageText() {
    // The keys are the help screen's table, so that both list the same.
    static const std::string text = [] {
        std::string t = kUsage;
        for (const HilfeZeile& z : HilfeTabelle()) {
            char line[120];
            std::snprintf(line, sizeof line, "  %-*s %-*s %s\n", kHilfeGruppeBreite, z.gruppe,
                          kHilfeTasteBreite, z.taste, z.wirkung);
            t += line;
        }
        return t;
    }();
    return text.c_str();
}

CommandLine parseCommandLine(int argc, const char* const* argv) {
    CommandLine result;
    int first = 1;
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
        result.action = CommandLine::Action::check;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            result.action = CommandLine::Action::help;
            return result;
        }
        if (std::strcmp(arg, "--version") == 0) {
            result.action = CommandLine::Action::version;
            return result;
        }
        if (std::strcmp(arg, "--headless") == 0) {
            result.headless = true;
            continue;
        }
        bool known = false;
        for (const ValueOption& option : kValueOptions) {
            const size_t n = std::strlen(option.name);
            if (std::strncmp(arg, option.name, n) != 0) continue;
            if (arg[n] == '=') {
                result.*option.field = arg + n + 1;
            } else if (arg[n] == '\0') {
                if (i + 1 >= argc) return usage("Option %s braucht ein Argument", option.name);
                result.*option.field = argv[++i];
            } else {
                continue;
            }
            if ((result.*option.field).empty())
                return usage("Option %s braucht ein Argument", option.name);
            known = true;
            break;
        }
        if (!known) return usage("unbekannte Option '%s'", arg);
    }
    if (result.action == CommandLine::Action::check) {
        if (result.headless) return usage("Option %s geht nicht mit check", "--headless");
        if (!result.keys.empty()) return usage("Option %s geht nicht mit check", "--keys");
        if (!result.snapshot.empty()) return usage("Option %s geht nicht mit check", "--snapshot");
    }
    if (!result.keys.empty() && !result.headless)
        return usage("Option %s geht nur mit --headless", "--keys");
    return result;
}

int startPlatform(int argc, const char* const* argv) {
    const CommandLine line = parseCommandLine(argc, argv);
    switch (line.action) {
        case CommandLine::Action::help:
            platform::consoleWrite(stdout, usageText());
            return 0;
        case CommandLine::Action::version:
            std::printf("wabenkarte %s\n", WK_VERSION);
            return 0;
        case CommandLine::Action::usage:
            platform::consoleWrite(stderr, ("wabenkarte: " + line.error + "\n\n").c_str());
            platform::consoleWrite(stderr, usageText());
            return kExitUsage;
        case CommandLine::Action::run:
        case CommandLine::Action::check:
            break;
    }

    // The script is read and checked before anything else happens, so that
    // a faulty one touches no file.
    platform::KeyScript script;
    std::string error;
    if (!line.keys.empty() && !platform::readKeyScript(line.keys.c_str(), script, error)) {
        platform::consoleWrite(stderr, (error + "\n").c_str());
        return kExitUsage;
    }

    // Paths of the command line and the script stay relative to where the
    // program was started.
    std::string start;
    if (!line.dir.empty()) {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd) != nullptr) start = cwd;
        if (chdir(line.dir.c_str()) != 0) {
            char buffer[300];
            std::snprintf(buffer, sizeof buffer, "Verzeichnis %s nicht gefunden\n",
                          platform::utf8ToLatin1Lossy(line.dir).substr(0, 200).c_str());
            platform::consoleWrite(stderr, buffer);
            return kExitUsage;
        }
    }
    if (line.action == CommandLine::Action::check) return runCheck();
    for (platform::ScriptItem& item : script)
        if (item.kind == platform::ScriptItem::Kind::snapshot)
            item.path = fromStart(start, item.path);
    const std::string snapshot = fromStart(start, line.snapshot);

    if (line.headless) {
        platform::setBackend(std::make_unique<platform::HeadlessBackend>(script, snapshot));
    } else {
        platform::setBackend(std::make_unique<platform::SdlWindowBackend>(snapshot));
    }
    return -1;
}
