/*
 * Turns the arguments into one of three outcomes: an export, a check of the world, or a chosen
 * backend with which the program goes on. The export has its own parser, because it shares few
 * options with the rest; the other calls are parsed into a CommandLine, on which startPlatform
 * then acts. Wrong calls from both parsers pass through usage, so their messages are formed alike
 * and end with the same code. Relative paths are tied to the starting directory around the change
 * of directory, which comes after parsing.
 */
#include "cli.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "backend.h"
#include "check.h"
#include "console.h"
#include "export.h"
#include "headless.h"
#include "hilfe.h"
#include "keyscript.h"
#include "sdl_window.h"

namespace {

// The text is ISO 8859-1. The literal is split after the escaped umlaut because the following "ff"
// are hex digits and would be read as part of the escape. It ends with a heading, under which
// usageText puts the key table.
const char kUsage[] =
    "Aufruf: wabenkarte [--dir VERZEICHNIS] [--snapshot BILD.png]\n"
    "        wabenkarte --headless [--keys DATEI] [--snapshot BILD.png] [--dir VERZEICHNIS]\n"
    "        wabenkarte check [--dir VERZEICHNIS]\n"
    "        wabenkarte export [--dir WELT] [--mode terrain|height|realms|provinces]\n"
    "                   [--size PIXEL] [--borders] [--threads N] [--quiet] ZIEL.png|ZIEL.tmx\n"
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
    "export schreibt alle Grossfelder (X_Y.WDW) des Verzeichnisses als ein Bild\n"
    "(PNG) oder als hexagonale TMX-Karte mit Kachelsatz:\n"
    "  --mode ART         terrain (Vorgabe), height, realms oder provinces\n"
    "  --size PIXEL       Groesse der Kleinfelder (Eckenabstand), Vorgabe wie die Startkarte\n"
    "  --borders          mit Reichs- und Provinzgrenzen\n"
    "  --threads N        so viele Prozesse zeichnen zugleich (Vorgabe: alle Kerne)\n"
    "  --quiet            keine Fortschrittszeile\n"
    "Ende 0: alles gezeichnet; 1: geschrieben, unlesbare Dateien ausgelassen;\n"
    "2: nichts geschrieben; 130: abgebrochen; 64: falscher Aufruf.\n"
    "\n"
    "Tasten und Maus (Zb = Ziffernblock):\n";

// Pairs an option with the member of CommandLine that receives its value, so that one loop in the
// parser can serve all of them.
struct ValueOption {
    const char* name;
    std::string CommandLine::*field;
};
const ValueOption kValueOptions[] = {
    {"--keys", &CommandLine::keys},
    {"--snapshot", &CommandLine::snapshot},
    {"--dir", &CommandLine::dir},
};

// format is used as a printf format and must hold exactly one %s. The argument comes in as UTF-8
// and is cut to 100 bytes after conversion, which leaves room for the message around it; snprintf
// cuts whatever is still too long for the buffer.
CommandLine usage(const char* format, const char* argument) {
    CommandLine result;
    result.action = CommandLine::Action::usage;
    char buffer[200];
    std::snprintf(buffer, sizeof buffer, format,
                  platform::utf8ToLatin1Lossy(argument).substr(0, 100).c_str());
    result.error = buffer;
    return result;
}

// From "/home/a" the path "b.png" becomes "/home/a/b.png". Absolute paths stay as they are, an
// empty path stays empty and so still means that none was given, and an empty start means that the
// directory was not changed.
std::string fromStart(const std::string& start, const std::string& path) {
    if (path.empty() || path[0] == '/' || start.empty()) return path;
    return start + "/" + path;
}

// Returns the exit code, so that the export parser can report a wrong call and leave in one
// statement.
int exportUsage(const char* format, const char* argument) {
    const CommandLine line = usage(format, argument);
    platform::consoleWrite(stderr, ("wabenkarte: " + line.error + "\n\n").c_str());
    platform::consoleWrite(stderr, usageText());
    return kExitUsage;
}

struct ModeName {
    const char* name;
    KleinFeldausgabe mode;
};
// These words are also written out in kUsage and must be kept in step with it.
const ModeName kModes[] = {{"terrain", normal},
                           {"height", geographisch},
                           {"realms", politisch},
                           {"provinces", polprovinz}};

// wabenkarte export ...: argv[0] is "export".
int runExportCommand(int argc, const char* const* argv) {
    worldexport::ExportOptions o;
    std::string dir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Tries the current argument as the option name. Returns 0 when it is something else, 1
        // when a value was stored, and -1 when the value is absent or empty. "--size 40" also
        // moves i past the second argument, "--size=40" does not.
        auto value = [&](const char* name, std::string& into) {
            const std::string n = name;
            if (arg == n) {
                if (i + 1 >= argc) return -1;
                into = argv[++i];
                return into.empty() ? -1 : 1;
            }
            // The equals sign is part of the comparison, so "--sizes=4" is not taken for "--size".
            if (arg.compare(0, n.size() + 1, n + "=") == 0) {
                into = arg.substr(n.size() + 1);
                return into.empty() ? -1 : 1;
            }
            return 0;
        };
        std::string v;
        // The conditions below call value one after another until one gives a result other than 0;
        // r then tells the chosen branch whether the value was usable.
        int r = 0;
        if (arg == "--help") {
            platform::consoleWrite(stdout, usageText());
            return 0;
        } else if (arg == "--borders") {
            o.borders = true;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if ((r = value("--dir", dir)) != 0) {
            if (r < 0) return exportUsage("Option %s braucht ein Argument", "--dir");
        } else if ((r = value("--mode", v)) != 0) {
            if (r < 0) return exportUsage("Option %s braucht ein Argument", "--mode");
            bool known = false;
            for (const ModeName& m : kModes)
                if (v == m.name) o.mode = m.mode, known = true;
            if (!known) return exportUsage("unbekannte Darstellung '%s'", v.c_str());
        } else if ((r = value("--size", v)) != 0) {
            if (r < 0) return exportUsage("Option %s braucht ein Argument", "--size");
            char* end = nullptr;
            o.smallSize = std::strtod(v.c_str(), &end);
            // The range is tested in negated form because strtod also accepts "nan": every
            // comparison with it is false, so the negation refuses it.
            if (*end != '\0' ||
                !(o.smallSize >= worldexport::kMinSize && o.smallSize <= worldexport::kMaxSize))
                return exportUsage("--size braucht eine Zahl von 2 bis 250, nicht '%s'", v.c_str());
        } else if ((r = value("--threads", v)) != 0) {
            if (r < 0) return exportUsage("Option %s braucht ein Argument", "--threads");
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // strtol returns the largest long on overflow, which the upper limit refuses as well.
            if (*end != '\0' || n < 1 || n > 256)
                return exportUsage("--threads braucht eine Zahl von 1 bis 256, nicht '%s'",
                                   v.c_str());
            o.threads = static_cast<int>(n);
        } else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" is too short to count as an option and is taken as the target name.
            return exportUsage("unbekannte Option '%s'", arg.c_str());
        } else if (!o.out.empty()) {
            return exportUsage("nur ein Ziel, nicht auch '%s'", arg.c_str());
        } else {
            o.out = arg;
        }
    }
    if (o.out.empty()) return exportUsage("%sexport braucht ein Ziel (.png oder .tmx)", "");
    if (!dir.empty()) {
        char cwd[4096];
        // The target is made absolute before chdir, since it is meant relative to the directory in
        // which the program was started.
        if (getcwd(cwd, sizeof cwd) != nullptr) o.out = fromStart(cwd, o.out);
        if (chdir(dir.c_str()) != 0) {
            char buffer[300];
            std::snprintf(buffer, sizeof buffer, "Verzeichnis %s nicht gefunden\n",
                          platform::utf8ToLatin1Lossy(dir).substr(0, 200).c_str());
            platform::consoleWrite(stderr, buffer);
            return kExitUsage;
        }
    }
    return worldexport::runExport(o);
}

}  // namespace

// The text is put together on the first call and kept in a static string, so the returned pointer
// stays valid for later callers.
const char* usageText() {
    // The keys are the help screen's table, so that both list the same.
    static const std::string text = [] {
        std::string t = kUsage;
        for (const HilfeZeile& z : HilfeTabelle()) {
            char line[120];
            // The two widths pad group and key into columns; a line longer than the buffer is cut,
            // losing its line break too.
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
    // The word counts only as the first argument; further back it is refused as an unknown option.
    if (argc > 1 && std::strcmp(argv[1], "check") == 0) {
        result.action = CommandLine::Action::check;
        first = 2;
    }
    for (int i = first; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--help") == 0) {
            // Returns at once, so faults further right are not looked at and a preceding check is
            // dropped. A fault further left has already ended the parsing.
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
            // This compares only the beginning; the character after it decides. "--directory"
            // begins like "--dir", but an "e" follows, so the loop goes on and the argument ends
            // up as unknown.
            if (std::strncmp(arg, option.name, n) != 0) continue;
            if (arg[n] == '=') {
                result.*option.field = arg + n + 1;
            } else if (arg[n] == '\0') {
                if (i + 1 >= argc) return usage("Option %s braucht ein Argument", option.name);
                // The next argument is taken whatever it looks like, even with leading dashes. If
                // an option is repeated, the last value stays.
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
        // A check has neither keys nor a picture, so of the value options only the directory
        // remains.
        if (result.headless) return usage("Option %s geht nicht mit check", "--headless");
        if (!result.keys.empty()) return usage("Option %s geht nicht mit check", "--keys");
        if (!result.snapshot.empty()) return usage("Option %s geht nicht mit check", "--snapshot");
    }
    // Tested after the loop, so that --keys may stand before --headless.
    if (!result.keys.empty() && !result.headless)
        return usage("Option %s geht nur mit --headless", "--keys");
    return result;
}

int startPlatform(int argc, const char* const* argv) {
    // Passing argv + 1 puts "export" where a program name normally stands, so the export parser
    // also starts at index 1.
    if (argc > 1 && std::strcmp(argv[1], "export") == 0)
        return runExportCommand(argc - 1, argv + 1);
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
        // Both go on below, as they share the change of directory.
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
        // Filled only when a directory was given; otherwise it stays empty and fromStart leaves
        // the paths alone.
        if (getcwd(cwd, sizeof cwd) != nullptr) start = cwd;
        if (chdir(line.dir.c_str()) != 0) {
            char buffer[300];
            std::snprintf(buffer, sizeof buffer, "Verzeichnis %s nicht gefunden\n",
                          platform::utf8ToLatin1Lossy(line.dir).substr(0, 200).c_str());
            platform::consoleWrite(stderr, buffer);
            return kExitUsage;
        }
    }
    // The check ends here, before a backend is made, so it needs no window.
    if (line.action == CommandLine::Action::check) return runCheck();
    // The script was read before the change of directory, so its picture paths are still relative
    // to the old one and are adjusted before the backend receives them.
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
