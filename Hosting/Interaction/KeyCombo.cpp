// The text forms of key combinations and their parsing.
#include "Hosting/Interaction/KeyCombo.h"

#include "Platform/Faults/PlantedFault.h"

#include <array>
#include <string_view>
#include <vector>

namespace vorlane {

namespace {

// Converts key combinations between modifier bits with a key code and their text forms, driven by
// two constant tables. The three writers walk modifierNames in table order and then look the key
// up by its code, while parse splits a text and looks each piece up by name. What description
// writes for a key in the table can be parsed back; its "key" plus number form for other codes is
// refused, because no table entry has such a name. Matching an event needs no table, as it
// compares the bits and the code directly.
struct ModifierName {
    std::string_view name;
    std::uint64_t flag;
    std::string_view symbol;
    // What the key is called on this desktop's keyboards, where people read it.
    std::string_view shownName;
};

// The order of every text form.
constexpr std::array<ModifierName, 4> modifierNames{{
    {"control", 0x40000, "\u2303", "Ctrl"},
    {"option", 0x80000, "\u2325", "Alt"},
    {"shift", 0x20000, "\u21E7", "Shift"},
    {"command", 0x100000, "\u2318", "Super"},
}};

// One row ties a key's name to its code and symbol. Names must be lower case and free of "+",
// since parse lowers its input and splits it at "+" before the lookup. Names and codes must each
// be unique, because both lookups return the first match.
struct KeyName {
    std::string_view name;
    std::uint16_t code;
    std::string_view symbol;
    // What people read where the capitalised name reads badly ("Page Up", not "Pageup"); empty
    // when the capitalised name is the key's name.
    std::string_view shownName = {};
};

// Every key the desktop can grab with or without modifiers: the arrows, the keys that move
// through text, the letters, the digits and the punctuation of the main block, and the function
// keys, by the system's key codes.
constexpr KeyName keyNames[] = {
    {"left", 123, "\u2190"},
    {"right", 124, "\u2192"},
    {"down", 125, "\u2193"},
    {"up", 126, "\u2191"},
    {"space", 49, "\u2423"},
    {"tab", 48, "\u21E5"},
    {"return", 36, "\u21A9"},
    {"escape", 53, "\u238B"},
    {"`", 50, "`"},
    {"1", 18, "1"},
    {"2", 19, "2"},
    {"3", 20, "3"},
    {"4", 21, "4"},
    {"5", 23, "5"},
    {"6", 22, "6"},
    {"7", 26, "7"},
    {"8", 28, "8"},
    {"9", 25, "9"},
    {"0", 29, "0"},
    {"a", 0, "A"},
    {"b", 11, "B"},
    {"c", 8, "C"},
    {"d", 2, "D"},
    {"e", 14, "E"},
    {"f", 3, "F"},
    {"g", 5, "G"},
    {"h", 4, "H"},
    {"i", 34, "I"},
    {"j", 38, "J"},
    {"k", 40, "K"},
    {"l", 37, "L"},
    {"m", 46, "M"},
    {"n", 45, "N"},
    {"o", 31, "O"},
    {"p", 35, "P"},
    {"q", 12, "Q"},
    {"r", 15, "R"},
    {"s", 1, "S"},
    {"t", 17, "T"},
    {"u", 32, "U"},
    {"v", 9, "V"},
    {"w", 13, "W"},
    {"x", 7, "X"},
    {"y", 16, "Y"},
    {"z", 6, "Z"},
    {"minus", 27, "-"},
    {"equal", 24, "="},
    {"bracketleft", 33, "[", "Bracket Left"},
    {"bracketright", 30, "]", "Bracket Right"},
    {"semicolon", 41, ";"},
    {"apostrophe", 39, "'"},
    {"backslash", 42, "\\"},
    {"comma", 43, ","},
    {"period", 47, "."},
    {"slash", 44, "/"},
    {"backspace", 51, "\u232B"},
    {"delete", 117, "\u2326"},
    {"home", 115, "\u2196"},
    {"end", 119, "\u2198"},
    {"pageup", 116, "\u21DE", "Page Up"},
    {"pagedown", 121, "\u21DF", "Page Down"},
    {"f1", 122, "F1"},
    {"f2", 120, "F2"},
    {"f3", 99, "F3"},
    {"f4", 118, "F4"},
    {"f5", 96, "F5"},
    {"f6", 97, "F6"},
    {"f7", 98, "F7"},
    {"f8", 100, "F8"},
    {"f9", 101, "F9"},
    {"f10", 109, "F10"},
    {"f11", 103, "F11"},
    {"f12", 111, "F12"},
};

// Compares exactly, so the caller lower-cases and trims first. The pointer refers to the constant
// table and is not owned by the caller.
const KeyName* keyNamed(std::string_view name) {
    for (const auto& key : keyNames) {
        if (key.name == name) {
            return &key;
        }
    }
    return nullptr;
}

// Code 0 is a real key here ("a"), so an unknown code is told by a null pointer and never by a
// zero.
const KeyName* keyWithCode(std::uint16_t code) {
    for (const auto& key : keyNames) {
        if (key.code == code) {
            return &key;
        }
    }
    return nullptr;
}

std::string unnamedKey(std::uint16_t code) {
    return "key" + std::to_string(code);
}

std::vector<std::string> splitDroppingEmpty(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        // For the last piece find returns npos, which min turns into the text's size; start then
        // becomes size + 1 and the loop ends. "a++b" gives "a" and "b", and an empty text gives no
        // pieces.
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) {
            pieces.emplace_back(text.substr(start, end - start));
        }
        start = end + 1;
    }
    return pieces;
}

std::string trimmedBlanks(const std::string& piece) {
    const auto first = piece.find_first_not_of(" \t");
    // A piece of blanks only becomes empty, which parse then skips.
    if (first == std::string::npos) {
        return {};
    }
    const auto last = piece.find_last_not_of(" \t");
    return piece.substr(first, last - first + 1);
}

// Plain range tests do not depend on the locale, and bytes outside A to Z pass unchanged, so UTF-8
// sequences stay intact.
char lowerASCII(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char upperASCII(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

} // namespace

// Modifiers 0xC0000 hold the bits 0x40000 and 0x80000, so with code 123 the text grows as
// "control+", "control+option+", "control+option+left".
std::string KeyCombo::description() const {
    std::string text;
    for (const auto& modifier : modifierNames) {
        if (modifiers & modifier.flag) {
            text += modifier.name;
            text += '+';
        }
    }
    const KeyName* key = keyWithCode(keyCode);
    text += key ? std::string(key->name) : unnamedKey(keyCode);
    return text;
}

std::string KeyCombo::displayName() const {
    std::string text;
    for (const auto& modifier : modifierNames) {
        if (modifiers & modifier.flag) {
            text += modifier.shownName;
            text += '-';
        }
    }
    const KeyName* key = keyWithCode(keyCode);
    if (key && !key->shownName.empty()) {
        return text + std::string(key->shownName);
    }
    std::string name = key ? std::string(key->name) : unnamedKey(keyCode);
    // "f5" becomes "F5", "minus" becomes "Minus", and the unnamed code 10 becomes "Key10"; digits
    // and punctuation stay as they are.
    for (std::size_t i = 0; i < name.size(); ++i) {
        name[i] = i == 0 ? upperASCII(name[i]) : lowerASCII(name[i]);
    }
    return text + name;
}

std::string KeyCombo::symbolDescription() const {
    std::string text;
    for (const auto& modifier : modifierNames) {
        if (modifiers & modifier.flag) {
            text += modifier.symbol;
        }
    }
    const KeyName* key = keyWithCode(keyCode);
    // A key outside the table has no symbol, so code 10 with command gives the command symbol
    // followed by "key10".
    text += key ? std::string(key->symbol) : unnamedKey(keyCode);
    return text;
}

std::optional<KeyCombo> KeyCombo::parse(const std::optional<std::string>& text) {
    if (!text) {
        return std::nullopt;
    }
    // Only ASCII letters take part in any name, so ASCII lower-casing decides the same as a
    // full Unicode one would.
    std::string lowered = *text;
    for (char& c : lowered) {
        c = lowerASCII(c);
    }
    std::uint64_t flags = 0;
    // Optional rather than starting at 0, because 0 is the code of "a" and could not be told from
    // "no key yet".
    std::optional<std::uint16_t> code;
    bool anyPiece = false;
    // "Control + LEFT" arrives lowered as "control " and " left"; trimming and lookup give the
    // flag 0x40000 and the code 123.
    for (const auto& raw : splitDroppingEmpty(lowered, '+')) {
        const std::string piece = trimmedBlanks(raw);
        // Blank pieces are skipped and not refused, so "control++a" reads the same as "control+a".
        if (piece.empty()) {
            continue;
        }
        anyPiece = true;
        bool isModifier = false;
        for (const auto& modifier : modifierNames) {
            if (modifier.name == piece) {
                // Setting the bit twice changes nothing, so "shift+shift+a" equals "shift+a".
                flags |= modifier.flag;
                isModifier = true;
            }
        }
        if (isModifier) {
            continue;
        }
        const KeyName* key = keyNamed(piece);
        // A second key is refused even when it repeats the first: "a+a" gives nothing.
        if (!key || code) {
            return std::nullopt;
        }
        code = key->code;
    }
    // Modifiers alone ("control+shift") end here without a code. A key alone passes: "f5" gives a
    // combination with no modifiers.
    if (!anyPiece || !code) {
        return std::nullopt;
    }
    return KeyCombo(flags, *code);
}

bool KeyCombo::isNameable(std::uint16_t keyCode) {
    // Planted: the Tab key taken for one of no name, as a modifier pressed alone is.
    if (keyCode == 48 && platform::plantedFault("tab-key-not-nameable")) {
        return false;
    }
    // A nameable key is one in keyNames, the same table parse uses, so its description can be
    // stored and read back.
    return keyWithCode(keyCode) != nullptr;
}

bool KeyCombo::matches(std::uint64_t eventModifiers, std::uint16_t eventKeyCode) const {
    // Only the event's bits are masked here; the stored ones must already lie within comboMask, as
    // the constructor ensures, or no event could match. For a stored 0x40000, event bits 0x50000
    // mask to 0x40000 and match, while 0x60000 keeps the shift bit and does not.
    return eventKeyCode == keyCode && (eventModifiers & comboMask) == modifiers;
}

} // namespace vorlane
