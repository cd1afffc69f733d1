// Key scripts: tokens, prefixes, locks, strings, comments and refusals.
#include <gtest/gtest.h>

#include "console.h"
#include "keymap.h"
#include "keyscript.h"
#include "support_keys.h"

using namespace platform;
namespace sb = platform::shiftbit;

namespace {

KeyScript parse(const std::string& text) { return parsedKeys(text); }

// Parses a text that must fail and hands back the message. The check is an EXPECT because the
// ASSERT macros return without a value and so cannot be used in a function with a result. If the
// text is accepted after all, the caller still goes on to compare the message.
std::string refusal(const std::string& text) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(parseKeyScript(text, script, error)) << text;
    return error;
}

}  // namespace

// Checks one script per row. Prefixes such as Shift+ hold for their own token only, while lock
// tokens stay on for the tokens after them and go off when repeated: one NumLock makes KP8 an '8',
// two make it a cursor key again. Ins and KP0 are real keys that also turn the Insert state over,
// so "Ins Ins" ends with shift 0.
TEST(KeyScript, TokensGiveTheirKeys) {
    struct Case {
        const char* text;
        uint8_t scan, ascii;
        // The state the key carries. A capital or a sign such as '+' adds leftShift by itself,
        // without a written prefix.
        uint16_t shift;
    };
    // The last key of each script is checked.
    // clang-format off
    const Case cases[] = {
        {"Esc",                 0x01, 0x1B, 0},
        {"Enter",               0x1C, 0x0D, 0},
        {"KPEnter",             0xE0, 0x0D, 0},
        {"Tab",                 0x0F, 0x09, 0},
        {"Backspace",           0x0E, 0x08, 0},
        {"Space",               0x39, ' ',  0},
        {"Up",                  0x48, 0xE0, 0},
        {"PgDn",                0x51, 0xE0, 0},
        {"Del",                 0x53, 0xE0, 0},
        {"KP8",                 0x48, 0x00, 0},
        {"KP.",                 0x53, 0x00, 0},
        {"KP+",                 0x4E, '+',  0},
        {"KP-",                 0x4A, '-',  0},
        {"KP*",                 0x37, '*',  0},
        {"KP/",                 0xE0, '/',  0},
        {"F1",                  0x3B, 0x00, 0},
        {"F11",                 0x85, 0x00, 0},
        {"F12",                 0x86, 0x00, 0},
        {"n",                   0x31, 'n',  0},
        {"N",                   0x31, 'N',  sb::leftShift},
        {"j",                   0x24, 'j',  0},
        {"y",                   0x15, 'y',  0},
        {"1",                   0x02, '1',  0},
        {"+",                   0x0D, '+',  sb::leftShift},
        {"\\",                  0x2B, '\\', 0},
        {"Shift+n",             0x31, 'N',  sb::leftShift},
        {"Shift+KP+",           0x4E, '+',  sb::leftShift},
        {"Shift++",             0x0D, '+',  sb::leftShift},
        {"Shift+F1",            0x54, 0x00, sb::leftShift},
        {"Ctrl+n",              0x31, 0x0E, sb::ctrl | sb::leftCtrl},
        {"Alt+x",               0x2D, 0x00, sb::alt | sb::leftAlt},
        {"Ctrl+Alt+Del",        0xA3, 0x00, sb::ctrl | sb::leftCtrl | sb::alt | sb::leftAlt},
        {"NumLock KP8",         0x48, '8',  sb::numOn},
        {"NumLock NumLock KP8", 0x48, 0x00, 0},
        {"NumLock Shift+KP8",   0x48, 0x00, sb::numOn | sb::leftShift},
        {"CapsLock n",          0x31, 'N',  sb::capsOn},
        {"ScrollLock Esc",      0x01, 0x1B, sb::scrollOn},
        {"Insert Esc",          0x01, 0x1B, sb::insertOn},
        {"Ins",                 0x52, 0xE0, sb::insertOn},
        {"Ins Ins",             0x52, 0xE0, 0},
        {"KP0 Esc",             0x01, 0x1B, sb::insertOn},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const KeyScript script = parse(c.text);
        // Calling back() on an empty script would be undefined, so this check has to end the test.
        ASSERT_FALSE(script.empty());
        const Key& key = script.back().key;
        EXPECT_EQ(script.back().kind, ScriptItem::Kind::key);
        EXPECT_EQ(key.scan, c.scan);
        EXPECT_EQ(key.ascii, c.ascii);
        EXPECT_EQ(key.shift, c.shift);
    }
}

// Each character of a string becomes one item, and the lock token between the strings adds none,
// so the script has six. The character as written wins over the lock: "r" after CapsLock stays 'r'
// and only carries capsOn, whereas the token n after CapsLock turns into 'N'.
TEST(KeyScript, StringsDeliverTheirCharactersOneByOne) {
    // UTF-8 in the file, ISO 8859-1 in the program; \" and \\ escape.
    const KeyScript script = parse("\"R\\\"\\\\ \xC3\xBC\" CapsLock \"r\"");
    struct Expected {
        uint8_t scan, ascii;
        uint16_t shift;
    };
    // Characters on the US keyboard bring their scan code, and leftShift where they need it. The
    // two bytes C3 BC become the single byte 0xFC, which has no US key and so gets scan code 0.
    const Expected expected[] = {{0x13, 'R', sb::leftShift},
                                 {0x28, '"', sb::leftShift},
                                 {0x2B, '\\', 0},
                                 {0x39, ' ', 0},
                                 {0x00, 0xFC, 0},
                                 {0x13, 'r', sb::capsOn}};
    // The loop runs over script but also indexes expected, so the sizes must agree before it
    // starts.
    ASSERT_EQ(script.size(), std::size(expected));
    for (size_t i = 0; i < script.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(script[i].key.scan, expected[i].scan);
        EXPECT_EQ(script[i].key.ascii, expected[i].ascii);
        EXPECT_EQ(script[i].key.shift, expected[i].shift);
    }
}

// Covers what the reader skips: a byte order mark, CR LF line ends, tabs, empty lines and
// comments, including one that follows keys on the same line. Inside quotes a '#' is an ordinary
// character.
TEST(KeyScript, CommentsBlanksAndSnapshots) {
    const KeyScript script = parse(
        "\xEF\xBB\xBF# a whole line\r\n"
        "  Up\tDown # Foo is no key here\n"
        "\n"
        "\"# not a comment\"   @snapshot  shot.png Esc\n");
    // Two keys for Up and Down, fifteen characters in the quoted text, then the snapshot and Esc.
    // This puts the string at 2 to 16, the snapshot at 17 and Esc at 18, the indexes used below.
    ASSERT_EQ(script.size(), 2u + 15u + 2u);
    EXPECT_EQ(script[0].key.scan, 0x48);
    EXPECT_EQ(script[1].key.scan, 0x50);
    EXPECT_EQ(script[2].key.ascii, '#');
    EXPECT_EQ(script[17].kind, ScriptItem::Kind::snapshot);
    EXPECT_EQ(script[17].path, "shot.png");
    EXPECT_EQ(script[18].key.ascii, 0x1B);
    EXPECT_TRUE(parse("").empty());
    EXPECT_TRUE(parse("# nothing\n\n").empty());
}

TEST(KeyScript, RefusesWhatItDoesNotKnowNamingTheLine) {
    struct Case {
        const char* text;
        // The quoted token is in ISO 8859-1, not in the script's UTF-8: C3 BC shows up as the one
        // byte FC, and a character that does not fit as '?'.
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"Esc\n# fine\nFoo",            "Tastenskript Zeile 3: unbekanntes Zeichen 'Foo'"},
        {"esc",                         "Tastenskript Zeile 1: unbekanntes Zeichen 'esc'"},
        {"Up\nShift+Foo",               "Tastenskript Zeile 2: unbekanntes Zeichen 'Shift+Foo'"},
        {"Ctrl+",                       "Tastenskript Zeile 1: unbekanntes Zeichen 'Ctrl+'"},
        {"Ctrl+1",                      "Tastenskript Zeile 1: unbekanntes Zeichen 'Ctrl+1'"},
        {"\xC3\xBC",                    "Tastenskript Zeile 1: unbekanntes Zeichen '\xFC'"},
        {"\n\"a\xC4\x81\"",             "Tastenskript Zeile 2: Zeichen ausserhalb von ISO 8859-1 in '\"a?\"'"},
        {"\"\xFF\"",                    "Tastenskript Zeile 1: Zeichen ausserhalb von ISO 8859-1 in '\"?\"'"},
        {"\"a\\n\"",                    "Tastenskript Zeile 1: unbekanntes Zeichen '\"a\\n'"},
        {"\"ab\"c",                     "Tastenskript Zeile 1: unbekanntes Zeichen '\"ab\"c'"},
        {"\"a\tb\"",                    "Tastenskript Zeile 1: Steuerzeichen in '\"a\tb\"'"},
        {"Esc \"open\nEsc",             "Tastenskript Zeile 1: Zeichenkette ohne Ende"},
        {"Esc\n@snapshot",              "Tastenskript Zeile 2: @snapshot ohne Dateinamen"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(refusal(c.text), c.message);
    }
}

// A file that cannot be read has no line to name, so the message gives the path instead.
TEST(KeyScript, UnreadableFileIsRefused) {
    KeyScript script;
    std::string error;
    EXPECT_FALSE(readKeyScript("/nonexistent/keys.txt", script, error));
    EXPECT_EQ(error, "Tastenskript /nonexistent/keys.txt kann nicht gelesen werden");
}

// The strict conversion fails as a whole on the first group of inputs it cannot express; the lossy
// one carries on and puts one '?' for the whole character, so the three bytes of the euro sign
// shrink to one.
TEST(ConsoleText, ConvertsBetweenLatin1AndUtf8) {
    EXPECT_EQ(latin1ToUtf8("Aufl\xF6sung \xDF\xFF"), "Aufl\xC3\xB6sung \xC3\x9F\xC3\xBF");
    std::string out;
    EXPECT_TRUE(utf8ToLatin1("Gr\xC3\xB6\xC3\x9F \xC2\xA0", out));
    EXPECT_EQ(out, "Gr\xF6\xDF \xA0");
    EXPECT_FALSE(utf8ToLatin1("\xE2\x82\xAC", out));  // the euro sign is beyond ISO 8859-1
    EXPECT_FALSE(utf8ToLatin1("\xC3", out));          // cut short
    EXPECT_FALSE(utf8ToLatin1("\xFC", out));          // Latin-1 is not UTF-8
    EXPECT_EQ(utf8ToLatin1Lossy("a\xE2\x82\xAC-b\xC3\xBC"), "a?-b\xFC");
}

// A wheel token without a point uses the place where the pointer was last, and a drag leaves it at
// its end point. So the WheelUp after Drag:639,479:10,20 turns at 10,20. With no earlier point it
// is 225,240.
TEST(KeyScript, MouseTokensGivePicturePointsAndTheWheelTheLastPointer) {
    using K = Mouse::Kind;
    struct Case {
        K kind;
        // x2 and y2 are the end of a drag; for the other kinds they must be 0.
        int16_t x, y, x2, y2;
    };
    const KeyScript script = parse(
        "WheelUp Click:225,240 WheelDown DoubleClick:0,0 Drag:639,479:10,20 WheelUp "
        "WheelDown:100,7 Up");
    // clang-format off
    const Case expected[] = {
        {K::wheelUp,     225, 240, 0,  0},  // before any point: the middle of the map
        {K::click,       225, 240, 0,  0},
        {K::wheelDown,   225, 240, 0,  0},
        {K::doubleClick, 0,   0,   0,  0},
        {K::drag,        639, 479, 10, 20},
        {K::wheelUp,     10,  20,  0,  0},  // where the drag ended
        {K::wheelDown,   100, 7,   0,  0},
    };
    // clang-format on
    ASSERT_EQ(script.size(), std::size(expected) + 1);
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const Case& c = expected[i];
        ASSERT_EQ(script[i].kind, ScriptItem::Kind::mouse);
        EXPECT_EQ(script[i].mouse.kind, c.kind);
        EXPECT_EQ(script[i].mouse.x, c.x);
        EXPECT_EQ(script[i].mouse.y, c.y);
        EXPECT_EQ(script[i].mouse.x2, c.x2);
        EXPECT_EQ(script[i].mouse.y2, c.y2);
    }
    // The closing Up shows that mouse items and keys share one script in the order written.
    EXPECT_EQ(script.back().kind, ScriptItem::Kind::key);
}

// The largest point is 639,479, so 640 and 480 are refused, as are signs, missing or extra numbers
// and other separators. Leading zeros can be too many: 00001 is refused although its value would
// fit. A wheel token may stand alone, but a colon after it must be followed by exactly one point.
TEST(KeyScript, MouseTokensOutsideThePictureOrMalformedAreRefused) {
    const char* const tokens[] = {
        "Click:640,0",
        "Click:0,480",
        "Click:-1,5",
        "Click:5",
        "Click",
        "Click:",
        "Click:1,2:3,4",
        "Click:1,2,",
        "Click:+1,2",
        "Click:1;2",
        "DoubleClick",
        "WheelUp:",
        "WheelUp:1,2:3,4",
        "WheelDown:9999,1",
        "Drag:1,2",
        "Drag:1,2:3,480",
        "Drag:1,2:3,4:5,6",
        "Drag",
        "Click:00001,2",
        "click:1,2",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(token);
        EXPECT_EQ(refusal(std::string("Esc\n") + token),
                  std::string("Tastenskript Zeile 2: unbekanntes Zeichen '") + token + "'");
    }
}
