#include "keyscript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "console.h"
#include "keymap.h"

namespace platform {
namespace {

constexpr uint16_t kLockBits =
    shiftbit::scrollOn | shiftbit::numOn | shiftbit::capsOn | shiftbit::insertOn;

struct Prefix {
    std::string_view text;
    uint16_t bits;
};
constexpr Prefix kPrefixes[] = {
    {"Shift+", shiftbit::leftShift},
    {"Ctrl+", shiftbit::ctrl | shiftbit::leftCtrl},
    {"Alt+", shiftbit::alt | shiftbit::leftAlt},
};

struct Lock {
    std::string_view name;
    uint16_t bit;
};
constexpr Lock kLocks[] = {
    {"NumLock", shiftbit::numOn},
    {"CapsLock", shiftbit::capsOn},
    {"ScrollLock", shiftbit::scrollOn},
    {"Insert", shiftbit::insertOn},
};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

class Parser {
public:
    Parser(KeyScript& script, std::string& error) : script_(script), error_(error) {}

    bool parseLine(std::string_view line, int number) {
        line_ = number;
        size_t i = 0;
        while (true) {
            while (i < line.size() && isSpace(line[i])) ++i;
            if (i >= line.size() || line[i] == '#') break;
            std::string token;
            bool quoted = line[i] == '"';
            if (quoted) {
                if (!readString(line, i, token)) return false;
            } else {
                const size_t start = i;
                while (i < line.size() && !isSpace(line[i])) ++i;
                token.assign(line.substr(start, i - start));
            }
            if (expectPath_) {
                expectPath_ = false;
                ScriptItem item;
                item.kind = ScriptItem::Kind::snapshot;
                item.path = token;
                script_.push_back(item);
            } else if (quoted) {
                if (!addString(token)) return false;
            } else if (!addToken(token)) {
                return false;
            }
        }
        return true;
    }

    bool finish() {
        if (expectPath_) return fail("@snapshot ohne Dateinamen");
        return true;
    }

private:
    bool fail(const char* what) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer, "Tastenskript Zeile %d: %s", line_, what);
        error_ = buffer;
        return false;
    }

    bool unknown(std::string_view token) { return refuse("unbekanntes Zeichen", token); }

    // what names the reason, token is shown as far as ISO 8859-1 can show it.
    bool refuse(const char* what, std::string_view token) {
        const std::string shown = utf8ToLatin1Lossy(token.substr(0, 60));
        char buffer[200];
        std::snprintf(buffer, sizeof buffer, "Tastenskript Zeile %d: %s '%s'", line_, what,
                      shown.c_str());
        error_ = buffer;
        return false;
    }

    // From the opening quote to the closing one; i ends behind it.
    bool readString(std::string_view line, size_t& i, std::string& text) {
        const size_t start = i++;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                if (i < line.size() && !isSpace(line[i]) && line[i] != '#')
                    return unknown(line.substr(start));
                return true;
            }
            if (c == '\\') {
                if (i >= line.size() || (line[i] != '"' && line[i] != '\\'))
                    return unknown(line.substr(start, i + 1 - start));
                text += line[i++];
            } else {
                text += c;
            }
        }
        return fail("Zeichenkette ohne Ende");
    }

    bool addString(const std::string& utf8) {
        std::string latin1;
        if (!utf8ToLatin1(utf8, latin1))
            return refuse("Zeichen ausserhalb von ISO 8859-1 in", "\"" + utf8 + "\"");
        for (unsigned char c : latin1) {
            if (c < 0x20 || (c >= 0x7F && c < 0xA0))
                return refuse("Steuerzeichen in", "\"" + utf8 + "\"");
            ScriptItem item;
            bool shifted = false;
            const KeyRow* row = rowForChar(c, shifted);
            const uint16_t shift = locks_ | (shifted ? shiftbit::leftShift : 0);
            if (row == nullptr || !resolveKey(*row, shift, item.key)) {
                item.key.scan = 0;
                item.key.shift = shift;
            }
            item.key.ascii = c;  // Caps Lock does not change what a string says
            script_.push_back(item);
        }
        return true;
    }

    bool addToken(std::string_view token) {
        if (token == "@snapshot") {
            expectPath_ = true;
            return true;
        }
        for (const Lock& lock : kLocks) {
            if (token == lock.name) {
                locks_ ^= lock.bit;
                return true;
            }
        }
        uint16_t modifiers = 0;
        std::string_view rest = token;
        for (bool more = true; more;) {
            more = false;
            for (const Prefix& p : kPrefixes) {
                if (rest.size() > p.text.size() && rest.substr(0, p.text.size()) == p.text) {
                    modifiers |= p.bits;
                    rest.remove_prefix(p.text.size());
                    more = true;
                }
            }
        }
        bool shifted = false;
        const KeyRow* row = rest.size() == 1
                                ? rowForChar(static_cast<unsigned char>(rest[0]), shifted)
                                : rowForName(rest);
        if (row == nullptr) return unknown(token);
        if (shifted) modifiers |= shiftbit::leftShift;
        uint16_t shift = locks_ | modifiers;
        ScriptItem item;
        if (!pressKey(*row, shift, item.key)) return unknown(token);
        locks_ = shift & kLockBits;
        script_.push_back(item);
        return true;
    }

    KeyScript& script_;
    std::string& error_;
    int line_ = 0;
    uint16_t locks_ = 0;
    bool expectPath_ = false;
};

}  // namespace

bool parseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
    script.clear();
    error.clear();
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    Parser parser(script, error);
    int number = 0;
    while (!text.empty() || number == 0) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        if (!parser.parseLine(line, ++number)) return false;
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return parser.finish();
}

bool readKeyScript(const char* path, KeyScript& script, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    if (in) content << in.rdbuf();
    if (!in || in.bad()) {
        char buffer[300];
        std::snprintf(buffer, sizeof buffer, "Tastenskript %.200s kann nicht gelesen werden", path);
        error = buffer;
        script.clear();
        return false;
    }
    return parseKeyScript(content.str(), script, error);
}

}  // namespace platform
