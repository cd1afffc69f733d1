/*
 * Parses a key script, a text of key names, quoted strings, mouse actions, lock toggles and
 * snapshots, into a list of input items. parseKeyScript hands the text line by line to one Parser,
 * which cuts it into tokens and sends each to addString or addToken. Lock states, the pointer
 * position and a pending snapshot path carry over from line to line, so lines must be fed in order
 * and finish called last. The first error ends the parse with a message that names the line.
 */
#include "keyscript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "console.h"
#include "keymap.h"

namespace platform {
namespace {

// The part of the shift state that outlasts a key; Shift, Ctrl and Alt hold for one token only.
constexpr uint16_t kLockBits =
    shiftbit::scrollOn | shiftbit::numOn | shiftbit::capsOn | shiftbit::insertOn;

// A modifier written before a key. The bits are those of the left key, with the common bit where
// there is one, as a real key press would report them.
struct Prefix {
    std::string_view text;
    uint16_t bits;
};
constexpr Prefix kPrefixes[] = {
    {"Shift+", shiftbit::leftShift},
    {"Ctrl+", shiftbit::ctrl | shiftbit::leftCtrl},
    {"Alt+", shiftbit::alt | shiftbit::leftAlt},
};

// A token that flips a state without adding an item. "Insert" is such a toggle, while "Ins" is the
// key, which flips the same bit and is also delivered.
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

// Mouse tokens name a point of the picture as "X,Y".
struct MouseToken {
    std::string_view name;
    Mouse::Kind kind;
    int points;  // points the token needs; the wheel may go without
};
constexpr MouseToken kMouseTokens[] = {
    {"Click", Mouse::Kind::click, 1},     {"DoubleClick", Mouse::Kind::doubleClick, 1},
    {"WheelUp", Mouse::Kind::wheelUp, 0}, {"WheelDown", Mouse::Kind::wheelDown, 0},
    {"Drag", Mouse::Kind::drag, 2},
};

// Where the pointer is before any mouse token: the middle of the map.
constexpr int16_t kPointerStartX = 225, kPointerStartY = 240;

// "X,Y" with X in 0..639 and Y in 0..479, digits only.
bool parsePoint(std::string_view text, int16_t& x, int16_t& y) {
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return false;
    auto number = [](std::string_view digits, int limit, int16_t& value) {
        // At most three digits keep v at 999 or less, so it fits int16_t.
        if (digits.empty() || digits.size() > 3) return false;
        int v = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            v = v * 10 + (c - '0');
        }
        if (v >= limit) return false;
        value = static_cast<int16_t>(v);
        return true;
    };
    // x may already be written when y turns out wrong, so the caller must drop both on false.
    return number(text.substr(0, comma), 640, x) && number(text.substr(comma + 1), 480, y);
}

// '\r' is a space here, so files with CRLF line ends need no other handling.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// Holds references to the caller's script and error, which must outlive it. After a false result
// parsing must stop.
class Parser {
public:
    Parser(KeyScript& script, std::string& error) : script_(script), error_(error) {}

    bool parseLine(std::string_view line, int number) {
        line_ = number;
        size_t i = 0;
        while (true) {
            while (i < line.size() && isSpace(line[i])) ++i;
            // '#' starts a comment only where a token could start; inside one, as in Shift+#, it
            // is a plain character.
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
            // The token after @snapshot is the file name, quoted or not, even if it looks like a
            // key or stands on a later line.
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
        // The path may follow on a later line, so only the end of the script shows that it is
        // missing.
        if (expectPath_) return fail("@snapshot ohne Dateinamen");
        return true;
    }

private:
    // The result is false in each case, so that callers can return the call itself.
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
                // A closing quote must end the token: "ab"c is refused rather than read as two
                // tokens.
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
        // The whole string is converted before the first item is added, so one that does not fit
        // adds nothing.
        if (!utf8ToLatin1(utf8, latin1))
            return refuse("Zeichen ausserhalb von ISO 8859-1 in", "\"" + utf8 + "\"");
        for (unsigned char c : latin1) {
            if (c < 0x20 || (c >= 0x7F && c < 0xA0))
                return refuse("Steuerzeichen in", "\"" + utf8 + "\"");
            ScriptItem item;
            bool shifted = false;
            const KeyRow* row = rowForChar(c, shifted);
            const uint16_t shift = locks_ | (shifted ? shiftbit::leftShift : 0);
            // A character without a US key, such as 'ä', still becomes an item, with scan code 0.
            // For 'A' the row of "a" and left Shift give scan code 0x1E.
            if (row == nullptr || !resolveKey(*row, shift, item.key)) {
                item.key.scan = 0;
                item.key.shift = shift;
            }
            item.key.ascii = c;  // Caps Lock does not change what a string says
            script_.push_back(item);
        }
        return true;
    }

    // Click:X,Y  DoubleClick:X,Y  WheelUp[:X,Y]  WheelDown[:X,Y]  Drag:X1,Y1:X2,Y2.
    // False when the token is no mouse token; bad is set when it is one
    // with a wrong or missing point.
    bool addMouse(std::string_view token, bool& bad) {
        bad = false;
        std::vector<std::string_view> parts;
        for (size_t start = 0;;) {
            const size_t colon = token.find(':', start);
            // Without a further colon the count is huge, and substr cuts it to the rest of the
            // token. Drag:1,2:3,4 gives three parts, so two points.
            parts.push_back(token.substr(start, colon - start));
            if (colon == std::string_view::npos) break;
            start = colon + 1;
        }
        const MouseToken* m = nullptr;
        for (const MouseToken& candidate : kMouseTokens)
            if (parts[0] == candidate.name) m = &candidate;
        if (m == nullptr) return false;
        const size_t points = parts.size() - 1;
        // A wheel token takes no point or one; the others need their exact number.
        const bool countOk = m->points == 0 ? points <= 1 : points == size_t(m->points);
        ScriptItem item;
        item.kind = ScriptItem::Kind::mouse;
        item.mouse.kind = m->kind;
        // A wheel token without a point acts where the last mouse token left the pointer.
        item.mouse.x = pointerX_;
        item.mouse.y = pointerY_;
        // The count is tested first, so a token with too many or too few points is refused before
        // a point is parsed.
        bad = !countOk || (points >= 1 && !parsePoint(parts[1], item.mouse.x, item.mouse.y)) ||
              (points >= 2 && !parsePoint(parts[2], item.mouse.x2, item.mouse.y2));
        if (bad) return true;
        const bool drag = m->kind == Mouse::Kind::drag;
        // A drag leaves the pointer at its end: after Drag:10,10:50,60 a bare WheelUp acts at
        // 50,60.
        pointerX_ = drag ? item.mouse.x2 : item.mouse.x;
        pointerY_ = drag ? item.mouse.y2 : item.mouse.y;
        script_.push_back(item);
        return true;
    }

    bool addToken(std::string_view token) {
        bool badMouse = false;
        if (addMouse(token, badMouse)) return badMouse ? unknown(token) : true;
        if (token == "@snapshot") {
            expectPath_ = true;
            return true;
        }
        for (const Lock& lock : kLocks) {
            if (token == lock.name) {
                // Naming a lock twice switches it back.
                locks_ ^= lock.bit;
                return true;
            }
        }
        uint16_t modifiers = 0;
        std::string_view rest = token;
        for (bool more = true; more;) {
            more = false;
            for (const Prefix& p : kPrefixes) {
                // The size must be greater, so that something is left to be the key. In Shift++
                // the rest is "+", which is found as the shifted "=" key. The outer loop allows
                // the prefixes in any order.
                if (rest.size() > p.text.size() && rest.substr(0, p.text.size()) == p.text) {
                    modifiers |= p.bits;
                    rest.remove_prefix(p.text.size());
                    more = true;
                }
            }
        }
        bool shifted = false;
        // One byte is looked up as a character, so A means the same as Shift+a; longer names must
        // match a table row exactly.
        const KeyRow* row = rest.size() == 1
                                ? rowForChar(static_cast<unsigned char>(rest[0]), shifted)
                                : rowForName(rest);
        if (row == nullptr) return unknown(token);
        if (shifted) modifiers |= shiftbit::leftShift;
        uint16_t shift = locks_ | modifiers;
        ScriptItem item;
        // Combinations that deliver no key, such as Ctrl+1, are refused and not skipped.
        if (!pressKey(*row, shift, item.key)) return unknown(token);
        // pressKey may have flipped the Insert bit in shift, so the locks are taken back from it
        // without the modifiers.
        locks_ = shift & kLockBits;
        script_.push_back(item);
        return true;
    }

    KeyScript& script_;
    std::string& error_;
    int line_ = 0;
    uint16_t locks_ = 0;
    bool expectPath_ = false;
    int16_t pointerX_ = kPointerStartX, pointerY_ = kPointerStartY;
};

}  // namespace

// On failure script keeps the items read before the error, so callers must look at the result
// first.
bool parseKeyScript(std::string_view text, KeyScript& script, std::string& error) {
    script.clear();
    error.clear();
    // A UTF-8 byte order mark would otherwise become part of the first token.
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
    // Only the input stream is tested: an empty file sets the fail state of content, not of in,
    // and counts as an empty script.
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
