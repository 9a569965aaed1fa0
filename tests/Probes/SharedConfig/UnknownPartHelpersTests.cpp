// The unknown-part check's readings: a setting's stored text is found in its own extension's bag
// and under its own key (a package through the file it wraps), its stored payload, and
// nothing is made up for a missing file, bag or key.
#include "Probes/SharedConfig/UnknownPartHelpers.h"

#include "Engine/Configuration/PresetPackage.h"

#include <gtest/gtest.h>

namespace vorlane::probes {
namespace {

std::vector<std::uint8_t> mintedFileBytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

// Two bags holding the same key, the first stranger's with the sender's value.
const std::string mintedBags =
    R"({"config":{"extensionSettings":[)"
    R"({"id":"com.minted.unknown.a","settings":{"values":{"k-1":{"string":{"_0":"sent"}}}}},)"
    R"({"id":"com.minted.unknown.b","settings":{"values":{"k-1":{"string":{"_0":"kept"}},)"
    R"("k-2":{"string":{"_0":""}},"k-3":{"int":{"_0":1}},"k-4":"sent"}}}]}})";

TEST(UnknownPartHelpers, AStoredSettingIsReadFromItsOwnBagAndKey) {
    struct Case {
        const char* name;
        std::string text;
        const char* extension;
        const char* key;
        // No value means that nothing readable is stored there, while an empty string is a stored
        // value: k-2 expects "" in the second bag and no value in the first, which lacks the key.
        std::optional<std::string> expected;
    };
    // A value is read out of its case object whatever its type, so {"int":{"_0":1}} gives the text
    // "1". The bare string under k-4 has no such wrapper and gives nothing, although it is text.
    const std::vector<Case> cases = {
        {"first bag", mintedBags, "com.minted.unknown.a", "k-1", "sent"},
        {"second bag, same key", mintedBags, "com.minted.unknown.b", "k-1", "kept"},
        {"stored empty text", mintedBags, "com.minted.unknown.b", "k-2", ""},
        {"stored number", mintedBags, "com.minted.unknown.b", "k-3", "1"},
        {"not a case object", mintedBags, "com.minted.unknown.b", "k-4", std::nullopt},
        {"key only in another bag", mintedBags, "com.minted.unknown.a", "k-2", std::nullopt},
        {"no such bag", mintedBags, "com.minted.unknown.c", "k-1", std::nullopt},
        {"bag without values", R"({"config":{"extensionSettings":[{"id":"x","settings":{}}]}})",
         "x", "k", std::nullopt},
        {"no bags", R"({"config":{}})", "x", "k", std::nullopt},
        {"not a configuration", "plain words", "x", "k", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(storedBagValue(mintedFileBytes(c.text), c.extension, c.key), c.expected)
            << c.name;
    }
}

TEST(UnknownPartHelpers, APackageIsReadThroughTheFileItWraps) {
    const auto package = PresetPackage::write(mintedFileBytes(mintedBags));
    // Both bags hold k-1, so the two different answers show that the bag is still chosen by its id
    // after unpacking.
    EXPECT_EQ(storedBagValue(package, "com.minted.unknown.a", "k-1"), "sent");
    EXPECT_EQ(storedBagValue(package, "com.minted.unknown.b", "k-1"), "kept");
}

TEST(UnknownPartHelpers, EveryLineMustCarryTheNote) {
    const std::string note = "nothing under it will be applied";
    // An empty list passes, as no line lacks the note. A caller that needs at least one line has
    // to check that separately.
    EXPECT_TRUE(everyLineCarries({}, note));
    EXPECT_TRUE(everyLineCarries({"A: " + note, "B: " + note}, note));
    EXPECT_FALSE(everyLineCarries({"A: " + note, "B: applied"}, note));
}

TEST(UnknownPartHelpers, LabelsMustStartWithEveryShippedTextInItsPlace) {
    using Labels = std::vector<std::string>;
    // Compared position by position: the label at each index must begin with the shipped text at
    // that index. "Save…" passes for "Save", and a fourth row is ignored because there is no
    // fourth shipped text. A row put in front shifts the others, so "Share" is held against "Save"
    // and fails.
    const Labels shipped{"Save", "Load", "Reset"};
    struct Case {
        const char* name;
        Labels labels;
        bool expected;
    };
    const std::vector<Case> cases{
        {"as shipped, with their ellipses", {"Save\u2026", "Load\u2026", "Reset"}, true},
        {"a row added after them", {"Save", "Load", "Reset", "Share"}, true},
        {"a row added ahead of them", {"Share", "Save", "Load", "Reset"}, false},
        {"two rows swapped", {"Load", "Save", "Reset"}, false},
        {"a row missing", {"Save", "Load"}, false},
        {"a label only inside another", {"Save", "Unload", "Reset"}, false},
        {"no rows", {}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(labelsStartWithShippedTexts(c.labels, shipped), c.expected) << c.name;
    }
}

TEST(UnknownPartHelpers, APictureSizeIsReadFromItsHeader) {
    // Eight signature bytes, the chunk's length and name, then width and height as four bytes
    // each, highest first. Width 00 00 01 cc is 256 + 204 = 460; height 00 01 02 98 is 65536 + 512
    // + 152 = 66200. A height above 65535 catches a reader that takes only the lower two bytes.
    const std::vector<std::uint8_t> header{
        0x89, 'P', 'N', 'G',  '\r', '\n', 0x1a, '\n', 0,    0, 0, 13, 'I', 'H', 'D',
        'R',  0,   0,   0x01, 0xcc, 0x00, 0x01, 0x02, 0x98, 8, 6, 0,  0,   0};
    EXPECT_EQ(pngPictureSize(header), (PictureSize{460, 66200}));
    auto otherSignature = header;
    otherSignature[1] = 'J';
    // Index 12 is the first letter of the chunk name. The sizes behind it are untouched, so only a
    // check of the name, case included, can turn this header down.
    auto otherChunk = header;
    otherChunk[12] = 'i';
    // The height ends at index 23, so 24 bytes are the least that can be read. This keeps 23 and
    // cuts off the last byte of the height.
    const std::vector<std::uint8_t> cut(header.begin(), header.begin() + 23);
    for (const auto& bytes : {otherSignature, otherChunk, cut, std::vector<std::uint8_t>{}}) {
        EXPECT_EQ(pngPictureSize(bytes), std::nullopt);
    }
}

} // namespace
} // namespace vorlane::probes
