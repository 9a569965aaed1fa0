// The import review check's plain measures: a newer format made of a loose file and of a package,
// what a file declares, the text a token search reads inside a package, which values two
// configurations disagree on, and the identities a bar state carries.
#include "Probes/Kit/ProbeBytes.h"
#include "Probes/SharedConfig/ImportReviewMeasures.h"

#include "Engine/Configuration/PresetPackage.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// The parse throws on bytes that are not JSON, so an unreadable result fails the test instead of
// comparing as some empty value.
nlohmann::json parsed(const std::vector<std::uint8_t>& bytes) {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// The keys are written out of alphabetical order and b.part stands before a.part, so that a result
// in sorted order can be told from one in file order.
constexpr std::string_view looseFile =
    R"({"meta":{"name":"x"},"formatVersion":7,"config":{"chrome":{"itemSize":40.0}},)"
    R"("carriedParts":[{"id":"b.part","authorTitle":"B"},{"id":"a.part","authorTitle":"A"}]})";

TEST(ImportReviewMeasures, AFutureFormatFileIsTheSameObjectAtTheUnknownVersionWithSortedKeys) {
    const auto loose = makeUTF8Data(looseFile);
    const auto package = PresetPackage::write(loose);
    // Both inputs must give a loose file: the result is parsed directly as JSON below, even when
    // the input was a package.
    for (const auto& input : {loose, package}) {
        const auto future = futureFormatBytes(input);
        // The expected object is built from the loose file in both rounds, with the version alone
        // moved from 7 to 106, so any other value changed on the way shows up.
        auto expected = parsed(loose);
        expected["formatVersion"] = 106;
        EXPECT_EQ(parsed(future), expected);
        // Parsed objects compare equal whatever the order of their keys, so the order has to be
        // checked in the written text.
        const std::string text(future.begin(), future.end());
        // Sorted keys: "carriedParts" < "config" < "formatVersion" < "meta".
        EXPECT_LT(text.find("\"carriedParts\""), text.find("\"config\""));
        EXPECT_LT(text.find("\"formatVersion\""), text.find("\"meta\""));
    }
    const auto notAnObject = makeUTF8Data("[1, 2]");
    // Bytes whose top level is not an object come back exactly as they were, with no version
    // added.
    EXPECT_EQ(futureFormatBytes(notAnObject), notAnObject);
}

TEST(ImportReviewMeasures, DeclaredPartsAreReadInFileOrderFromALooseFileAndAPackage) {
    const auto loose = makeUTF8Data(looseFile);
    const std::vector<std::string> inOrder{"b.part", "a.part"};
    EXPECT_EQ(declaredPartIDs(loose), inOrder);
    EXPECT_EQ(declaredPartIDs(PresetPackage::write(loose)), inOrder);
    // A file without the carriedParts member and a text that is not JSON both declare no parts,
    // and neither raises an error.
    EXPECT_TRUE(declaredPartIDs(makeUTF8Data(R"({"formatVersion":7})")).empty());
    EXPECT_TRUE(declaredPartIDs(makeUTF8Data("not json")).empty());
}

TEST(ImportReviewMeasures, ATokenSearchReadsAPackagesConfigurationEntry) {
    const auto loose = makeUTF8Data(R"({"config":{"member":"k1234:abc"}})");
    const auto package = PresetPackage::write(loose);
    // The second token stands in neither file, which shows that the search returns the tokens it
    // found and not the list it was given.
    const std::vector<std::string> tokens{"k1234:abc", "absent"};
    EXPECT_EQ(tokensFound(tokens, searchableFileText(loose)),
              std::vector<std::string>{"k1234:abc"});
    EXPECT_EQ(tokensFound(tokens, searchableFileText(package)),
              std::vector<std::string>{"k1234:abc"});
    // Bytes that are not UTF-8 give no text to search.
    EXPECT_TRUE(searchableFileText({0x7b, 0xff, 0xfe, 0x7d}).empty());
}

TEST(ImportReviewMeasures, AFieldDiffersWhenOneSideLacksItOrTheTextsDiffer) {
    const SettingsField same{"e", "same"};
    const SettingsField changed{"e", "changed"};
    const SettingsField gone{"e", "gone"};
    const SettingsField added{"e", "added"};
    const SettingsField neither{"e", "neither"};
    // Each field is named after its case: same and changed are on both sides, gone is only in the
    // first map, added only in the second, and neither is in no map at all.
    const ValueTexts before{{same, "1"}, {changed, "1"}, {gone, "1"}};
    const ValueTexts after{{same, "1"}, {changed, "2"}, {added, "1"}};
    const std::vector<std::string> expected{"e/added", "e/changed", "e/gone"};
    // A field missing from both sides counts as agreeing, so neither is left out. The result is in
    // name order, not in the order the fields are written here.
    EXPECT_EQ(differingFields({same, changed, gone, added, neither}, before, after), expected);
    // The union has four fields: same, changed, gone and added.
    EXPECT_EQ(fieldsOfEither(before, after).size(), 4U);
}

TEST(ImportReviewMeasures, IdentityTokensAreEveryDistinctIdentityOfTheBarState) {
    BarState state = BarState::empty();
    state.groups.push_back(UserGroupRecord{
        "group:usergroup:g", "G", {ItemIdentity{"m1"}, ItemIdentity{"m2"}}, {}, {}});
    // This override names m1, which the group already holds, so the expected list has m1 once.
    state.placementOverrides.push_back(PresetOverride{{}, "s", ItemIdentity{"m1"}, {}});
    state.renderOverrides.push_back(PresetRenderOverride{{}, "s", ItemIdentity{"p"}, {}});
    state.membershipOverrides.push_back(
        MembershipOverrideRecord{{}, "s", {ItemIdentity{"a"}}, {ItemIdentity{"r"}}});
    // Identities come in the order they are first met: the group's id, its members, then the
    // render override's item and the two lists of the membership override.
    const std::vector<std::string> expected{"group:usergroup:g", "m1", "m2", "p", "a", "r"};
    EXPECT_EQ(identityTokens(state), expected);
    EXPECT_TRUE(identityTokens(BarState::empty()).empty());
}

TEST(ImportReviewMeasures, ARowIsUnderItsOwnTitleOnlyWhenAPartOfItsIdCarriesThatTitle) {
    const std::vector<SharedConfigPart> parts{{"a", "Alpha", std::nullopt, {}},
                                              {"b", "Beta", std::nullopt, {}}};
    const auto row = [](std::string id, std::string title) {
        SharedConfigImportReviewRow made;
        made.id = std::move(id);
        made.title = std::move(title);
        return made;
    };
    struct Case {
        std::vector<SharedConfigImportReviewRow> rows;
        bool expected;
    };
    // With no rows there is nothing to contradict, so the answer is true. The last two cases break
    // one half each: a known id with a foreign title, and the title of part a under an id that no
    // part has.
    const std::vector<Case> cases{
        {{}, true},
        {{row("a", "Alpha"), row("b", "Beta")}, true},
        {{row("a", "Written elsewhere")}, false},
        {{row("unresolved", "Alpha")}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(everyRowUnderOwnTitle(c.rows, parts), c.expected);
    }
    // Part b is not among the ids given, and one such part is enough. Once both ids are given,
    // none is left outside.
    EXPECT_TRUE(somePartOutside(parts, {"a"}));
    EXPECT_FALSE(somePartOutside(parts, {"a", "b"}));
}

} // namespace
} // namespace vorlane::probes
