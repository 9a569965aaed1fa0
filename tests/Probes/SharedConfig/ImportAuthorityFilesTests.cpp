// The import authority check's file readers and edits: ids and settings read loose and through a
// package, the first of two bags of one id, edits that need a list the file lacks, the bags a round
// trip lost and the trust keys a defaults suite holds.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/SharedConfig/ImportAuthorityFiles.h"

#include "Engine/Configuration/PresetPackage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// The sample carries one of each case the readers must tell apart. x.one has two settings bags
// with different texts, x.two is only in the lockfile, x.three is only in the settings, and the
// third lockfile entry has a trust class but no id.
constexpr std::string_view sentFile =
    R"({"lockfile":{"extensions":[{"id":"x.one","trustClass":"B"},{"id":"x.two","trustClass":"C"},)"
    R"({"trustClass":"A"}]},)"
    R"("config":{"extensionSettings":[)"
    R"({"id":"x.one","settings":{"values":{"combo.c":{"string":{"_0":"first"}}}}},)"
    R"({"id":"x.one","settings":{"values":{"combo.c":{"string":{"_0":"second"}}}}},)"
    R"({"id":"x.three","settings":{"values":{"n":{"int":{"_0":3}}}}}]}})";

// Puts an edited object back into file bytes, because the readers take bytes and not a parsed
// object.
std::vector<std::uint8_t> bytesOf(const nlohmann::json& object) {
    return sortedObjectBytes(object, {});
}

TEST(ImportAuthorityFiles, ReadersReadALooseFileAndAPackageAlike) {
    const auto loose = makeUTF8Data(sentFile);
    for (const auto& bytes : {loose, PresetPackage::write(loose)}) {
        // The entry without an id adds nothing here, though it still takes a place in the list
        // itself.
        EXPECT_EQ(lockfileExtensionIDs(bytes), (std::set<std::string>{"x.one", "x.two"}));
        EXPECT_EQ(extensionSettingsIDs(bytes), (std::set<std::string>{"x.one", "x.three"}));
        // The first bag of an id is read, never a later one.
        EXPECT_EQ(storedStringSetting(bytes, "x.one", "combo.c"), "first");
        // The value n is stored under "int", so the string reader gives nothing instead of the
        // text "3".
        EXPECT_EQ(storedStringSetting(bytes, "x.three", "n"), std::nullopt);
        // x.two stands in the lockfile but has no settings bag, and a missing bag reads the same
        // as a missing key.
        EXPECT_EQ(storedStringSetting(bytes, "x.two", "combo.c"), std::nullopt);
        // The class "A" of the entry without an id is dropped, since the map has no key to put it
        // under.
        EXPECT_EQ(lockfileTrustClasses(bytes),
                  (std::map<std::string, std::string>{{"x.one", "B"}, {"x.two", "C"}}));
    }
    // The inputs fail at different depths: no bytes, no JSON, an array at the top, a lockfile that
    // is an array and a config that is a number. Each must read as empty without throwing.
    for (const auto* text : {"", "not json", "[1]", R"({"lockfile":[]})", R"({"config":7})"}) {
        const auto bytes = makeUTF8Data(text);
        EXPECT_TRUE(lockfileExtensionIDs(bytes).empty()) << text;
        EXPECT_TRUE(extensionSettingsIDs(bytes).empty()) << text;
        EXPECT_EQ(storedStringSetting(bytes, "x.one", "combo.c"), std::nullopt) << text;
    }
}

TEST(ImportAuthorityFiles, TheEditsAddWhatTheyNameAndNeedTheListTheyEdit) {
    const auto object = authorityFileObject(makeUTF8Data(sentFile));

    // Each edit starts from the same const object and returns its own result, so the claim made
    // here does not show in the later edits.
    const auto claimed = bytesOf(withTopTrustClaim(object, "x.stranger"));
    // The claim raises x.one from B and x.two from C, and x.stranger, which the file did not list,
    // gains an entry of its own.
    EXPECT_EQ(
        lockfileTrustClasses(claimed),
        (std::map<std::string, std::string>{{"x.one", "A"}, {"x.two", "A"}, {"x.stranger", "A"}}));

    const auto added = authorityFileObject(bytesOf(withLockfileEntry(object, "x.new")));
    EXPECT_EQ(added["lockfile"]["extensions"].back(), authorityLockfileEntry("x.new"));
    // Three entries were there, the one without an id included, and the edit appends one more.
    EXPECT_EQ(added["lockfile"]["extensions"].size(), 4U);

    const auto bagged = bytesOf(withStringBag(object, "x.bag", "k", "v"));
    EXPECT_EQ(storedStringSetting(bagged, "x.bag", "k"), "v");
    // A bag goes into the settings list only, so its id stays unknown to the lockfile.
    EXPECT_FALSE(lockfileExtensionIDs(bagged).contains("x.bag"));

    // Without the list an edit needs, the object stays as it was.
    for (const auto* text : {R"({"config":{}})", R"({"lockfile":{"extensions":{}}})", "{}"}) {
        // The second text does have "extensions", but as an object, and that counts as having no
        // list.
        const auto bare = nlohmann::json::parse(text);
        EXPECT_EQ(withTopTrustClaim(bare, "x"), bare) << text;
        EXPECT_EQ(withLockfileEntry(bare, "x"), bare) << text;
        EXPECT_EQ(withStringBag(bare, "x", "k", "v"), bare) << text;
    }
    // Keys are written sorted.
    const auto written = bytesOf(nlohmann::json{{"b", 1}, {"a", 2}});
    EXPECT_EQ(std::string(written.begin(), written.end()), R"({"a":2,"b":1})");
}

TEST(ImportAuthorityFiles, ABagIsLostWhenItGoesOrAnyValueMoves) {
    SettingsBag one;
    one.values.emplace("k", SettingsValue::text("v"));
    SettingsBag moved;
    moved.values.emplace("k", SettingsValue::text("w"));
    SettingsBag more = one;
    more.values.emplace("j", SettingsValue::integer(1));
    const std::map<std::string, SettingsBag> before{{"a", one}, {"b", one}, {"c", one}};
    EXPECT_TRUE(bagsLostOrChanged(before, before).empty());
    // Bag a is equal, b has its value moved from "v" to "w", and c gains the key j while k stays.
    // The new bag d is not reported, because only ids of the first map can be lost.
    EXPECT_EQ(bagsLostOrChanged(before, {{"a", one}, {"b", moved}, {"c", more}, {"d", one}}),
              (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(bagsLostOrChanged(before, {}), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(ImportAuthorityFiles, TheTrustStateIsTheTrustAndExtensionKeysAndTheirChanges) {
    platform::InMemoryUserDefaults defaults;
    defaults.set("vorlane.trust.consent.x", true);
    defaults.set("vorlane.ext.enabled.x", false);
    // This key lies outside the trust and extension prefixes, so it is not among the two keys
    // counted below, and its later move to "moved" must not show as a change.
    defaults.set("vorlane.sharedConfig.lastSelection", "kept out");
    const auto before = trustStateOf(defaults);
    EXPECT_EQ(before.size(), 2U);
    EXPECT_TRUE(trustStateChanges(before, trustStateOf(defaults)).empty());
    // The next three lines make one change of each kind: a key added, a value flipped and a key
    // removed. All three are reported by key alone, in sorted order.
    defaults.set("vorlane.trust.consent.y", true);
    defaults.set("vorlane.ext.enabled.x", true);
    defaults.remove("vorlane.trust.consent.x");
    defaults.set("vorlane.sharedConfig.lastSelection", "moved");
    EXPECT_EQ(trustStateChanges(before, trustStateOf(defaults)),
              (std::vector<std::string>{"vorlane.ext.enabled.x", "vorlane.trust.consent.x",
                                        "vorlane.trust.consent.y"}));
}

} // namespace
} // namespace vorlane::probes
