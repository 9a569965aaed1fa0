// Telling a package from a loose JSON object by the first bytes of a preset file.
#include "Engine/Configuration/PresetFileKind.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

std::optional<PresetFileKind> sniff(const std::string& text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    return sniffPresetFileKind(bytes);
}

// `count` bytes cycling through the four white-space bytes that sniffing passes over.
std::string whiteSpace(std::size_t count) {
    const std::string cycle = "\t\n\r ";
    std::string result;
    for (std::size_t i = 0; i < count; ++i) {
        result.push_back(cycle[i % cycle.size()]);
    }
    return result;
}

TEST(PresetFileKind, SniffsTheKindFromTheHead) {
    const auto package = std::optional(PresetFileKind::package);
    const auto loose = std::optional(PresetFileKind::looseObject);
    const std::optional<PresetFileKind> none;
    const struct {
        std::string name;
        std::string bytes;
        std::optional<PresetFileKind> expected;
    } rows[] = {
        {"compressed archive magic alone", "pbze", package},
        {"compressed archive magic, then anything", "pbze\xFF{not json", package},
        {"plain archive magic, then anything", "AA01\x00\x01", package},
        {"magic after white space is not a magic", " pbze", none},
        {"three bytes of a magic", "pbz", none},
        {"three bytes of the other magic", "AA0", none},
        {"magic compared case by case", "PBZE", none},
        {"a brace needs no closing", "{", loose},
        {"white space then a brace", whiteSpace(9) + "{\"formatVersion\":7}", loose},
        {"a brace at the last sniffed byte", whiteSpace(63) + "{", loose},
        {"a brace past the sniffed head", whiteSpace(64) + "{", none},
        {"white space only", whiteSpace(10), none},
        {"empty", "", none},
        {"an array", "[{}]", none},
        {"a byte-order mark before the brace", "\xEF\xBB\xBF{}", none},
        {"form feed is not passed over", "\f{}", none},
        {"vertical tab is not passed over", "\v{}", none},
        {"a NUL byte decides", std::string("\0{", 2), none},
        {"text", "formatVersion", none},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(sniff(row.bytes), row.expected) << row.name;
    }
}

} // namespace
} // namespace vorlane
