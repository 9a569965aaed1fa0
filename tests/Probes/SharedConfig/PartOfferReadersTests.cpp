// The part offer check's file readers: paths walked through members and indices, a bag's value
// held only under its own extension (two extensions sharing a key), the declaration's titles, and
// the chrome's numbers as written against the live ones and against their bands.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/SharedConfig/PartOfferReaders.h"

#include "Engine/Configuration/PresetPackage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// Feeds small hand-written JSON texts and number maps to the readers and compares exact results,
// down to the printed strings. The carried-value reader gets its JSON both loose and wrapped by
// PresetPackage::write, and both forms must give one answer. The chrome numbers pass through a
// chain: rawChromeNumerics turns bytes into numbers by name, and numericsOutOfBand and
// numericsOffLive turn such numbers into lines naming the offending entries. The tests share no
// state, since each builds its own input.
TEST(PartOfferReaders, APathWalksMembersAndIndicesAndFindsNothingPastThem) {
    const auto document = nlohmann::json::parse(
        R"({"config":{"sources":[{"id":"a"},{"id":"b"}],"chrome":{"itemSize":40,"x":null}},)"
        R"("a[1":7})");
    struct Case {
        const char* path;
        std::optional<nlohmann::json> found;
    };
    // The odd paths fix how lenient the walk is. Index 2 of a two-element list and index -1 find
    // nothing, while "[x]" yields the whole list as if no index had been written. The empty step
    // in "config..chrome" is skipped. "a[1" has no closing bracket, so it is taken as a plain
    // member name, which the document holds with the value 7.
    const std::vector<Case> cases{
        {"config.sources[1].id", nlohmann::json("b")},
        {"config.sources[0].id", nlohmann::json("a")},
        {"config.sources[2].id", std::nullopt},
        {"config.sources[-1]", std::nullopt},
        {"config.sources[].id", std::nullopt},
        {"config.sources[x]", document["config"]["sources"]},
        {"config.chrome.itemSize", nlohmann::json(40)},
        // A null is a value the file holds.
        {"config.chrome.x", nlohmann::json(nullptr)},
        {"config.chrome.missing", std::nullopt},
        {"config..chrome.itemSize", nlohmann::json(40)},
        {"a[1", nlohmann::json(7)},
        {"config.chrome.itemSize.deeper", std::nullopt},
    };
    for (const auto& entry : cases) {
        // A null pointer means nothing was found, whereas a JSON null in the file comes back as a
        // pointer to a null value. The optional in the case keeps those two outcomes apart.
        const auto* value = offerValueAtPath(entry.path, document);
        if (entry.found) {
            ASSERT_NE(value, nullptr) << entry.path;
            EXPECT_EQ(*value, *entry.found) << entry.path;
        } else {
            EXPECT_EQ(value, nullptr) << entry.path;
        }
    }
}

SharedConfigCarriedValue bagValue(std::size_t index, const std::string& extension,
                                  const std::string& key) {
    // The index is only part of the path text and may disagree with the bag's place in the file.
    // The origin's extension and key are what tie the value to a bag.
    return {"config.extensionSettings[" + std::to_string(index) + "].settings.values." + key,
            SharedConfigCarriedValue::Origin::boundField(SettingsField{extension, key})};
}

TEST(PartOfferReaders, ABagValueIsHeldOnlyUnderItsOwnExtension) {
    // Both extensions of the live configuration hold "k"; the file carries only the first's bag,
    // and at another place in its list.
    const auto loose =
        makeUTF8Data(R"({"config":{"chrome":{"itemSize":40},"extensionSettings":[)"
                     R"({"id":"x.other","settings":{"values":{"j":{"int":{"_0":1}}}}},)"
                     R"({"id":"x.first","settings":{"values":{"k":{"int":{"_0":2}}}}}]}})");
    // In the file "x.first" sits at index 1, so the second row's path points at a bag that does
    // hold "k", yet it must not count because its extension is "x.second". The first and third
    // rows give wrong indices (0 and 7) and still count. The chrome rows go by path: "itemSize" is
    // in the file although no bag belongs to "x.chrome", and "endPad" is not.
    const std::vector<SharedConfigCarriedValue> values{
        bagValue(0, "x.first", "k"),
        bagValue(1, "x.second", "k"),
        bagValue(7, "x.other", "j"),
        bagValue(0, "x.first", "absent"),
        {"config.chrome.itemSize",
         SharedConfigCarriedValue::Origin::boundField(SettingsField{"x.chrome", "icon-size"})},
        {"config.chrome.endPad",
         SharedConfigCarriedValue::Origin::boundField(SettingsField{"x.chrome", "end-pad"})},
    };
    // The paths come back as the values wrote them, so the result holds index 7 although the
    // file's list has two entries.
    const std::set<std::string> expected{values[0].path, values[2].path, values[4].path};
    EXPECT_EQ(carriedValuePathsInFile(loose, values), expected);
    EXPECT_EQ(carriedValuePathsInFile(PresetPackage::write(loose), values), expected);
    EXPECT_TRUE(carriedValuePathsInFile(makeUTF8Data("not json"), values).empty());
}

TEST(PartOfferReaders, TheDeclarationGivesIdsInFileOrderAndTheAuthorsTitles) {
    const auto bytes =
        makeUTF8Data(R"({"formatVersion":7,"carriedParts":[{"id":"b.part","authorTitle":"Bee"},)"
                     R"({"id":"a.part","authorTitle":"Ay"}],"config":{}})");
    // Both sides are maps, which sort by id, so this comparison does not see that the file lists
    // "b.part" first.
    EXPECT_EQ(carriedPartTitlesInFile(bytes),
              (std::map<std::string, std::string>{{"a.part", "Ay"}, {"b.part", "Bee"}}));
    // The names come back sorted: the file writes "formatVersion" first and it ends up last.
    EXPECT_EQ(topLevelMembersInFile(bytes),
              (std::vector<std::string>{"carriedParts", "config", "formatVersion"}));
    EXPECT_TRUE(carriedPartTitlesInFile(makeUTF8Data(R"({"config":{}})")).empty());
}

TEST(PartOfferReaders, WrittenChromeNumbersAreJudgedAsWrittenAgainstTheLiveOnesAndTheirBands) {
    const auto bytes =
        makeUTF8Data(R"({"config":{"chrome":{"itemSize":5000,"revealDebounce":3,"gapModifier":-4,)"
                     R"("cornerRoundness":"high","endPad":10,"edge":"bottom"}}})");
    // Six members are written and five come back. "edge" is left out, while the text in
    // "cornerRoundness" is kept as NaN so that it can still be reported.
    const auto raw = rawChromeNumerics(bytes);
    ASSERT_EQ(raw.size(), 5U);
    EXPECT_EQ(raw.at("itemSize"), 5000.0);
    EXPECT_TRUE(std::isnan(raw.at("cornerRoundness")));
    // NaN compares false with every number, so a band test asking only for "below" or "above"
    // would let it through. The order of the lines is part of the expectation and is not
    // alphabetical.
    EXPECT_EQ(
        numericsOutOfBand(raw),
        (std::vector<std::string>{"itemSize=5000.0", "gapModifier=-4.0", "cornerRoundness=nan"}));
    struct Band {
        const char* name;
        double value;
        bool inside;
    };
    // Pairs of rows straddle a limit: 3.0 is inside and 3.0001 is not, so the upper end of that
    // band belongs to it.
    for (const auto& [name, value, inside] : std::vector<Band>{{"revealDebounce", 3.0, true},
                                                               {"revealDebounce", 3.0001, false},
                                                               {"gapModifier", -3.5, true},
                                                               {"gapModifier", -4.0, false},
                                                               {"itemCornerRoundness", 1.0, true},
                                                               {"containerPadMaximum", 40.5, false},
                                                               {"wallMinimum", -0.1, false}}) {
        EXPECT_EQ(numericsOutOfBand({{name, value}}).empty(), inside) << name << " " << value;
    }
    ChromeConfig live;
    live.itemSize = 40.0;
    live.endPad = 10.00001;
    // Small differences are tolerated: 0.00005 on itemSize and 0.00001 on endPad pass, while
    // 0.0001 below is reported. A name without a live counterpart, such as "unknown", is skipped
    // without a line.
    EXPECT_EQ(numericsOffLive({{"itemSize", 40.00005}, {"endPad", 10.0}}, live),
              std::vector<std::string>{});
    EXPECT_EQ(numericsOffLive({{"itemSize", 40.0001}, {"unknown", 3.0}}, live),
              (std::vector<std::string>{"itemSize=40.0001 live=40.0"}));
    // Adding or dropping a number in chromeNumerics changes this count, so the two must be edited
    // together.
    EXPECT_EQ(chromeNumerics(live).size(), 11U);
    EXPECT_EQ(offerPairLines(std::map<std::string, double>{{"a", 3.0}, {"b", 0.00001}}),
              (std::vector<std::string>{"a=3.0", "b=1e-05"}));
}

} // namespace
} // namespace vorlane::probes
