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
        std::optional<std::string> expected;
    };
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
    EXPECT_EQ(storedBagValue(package, "com.minted.unknown.a", "k-1"), "sent");
    EXPECT_EQ(storedBagValue(package, "com.minted.unknown.b", "k-1"), "kept");
}

TEST(UnknownPartHelpers, EveryLineMustCarryTheNote) {
    const std::string note = "nothing under it will be applied";
    EXPECT_TRUE(everyLineCarries({}, note));
    EXPECT_TRUE(everyLineCarries({"A: " + note, "B: " + note}, note));
    EXPECT_FALSE(everyLineCarries({"A: " + note, "B: applied"}, note));
}

} // namespace
} // namespace vorlane::probes
