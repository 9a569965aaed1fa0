/*
 * Tests the judgements about dragging a held file out of the bar on plain values, with no bar and
 * no real drag. Pasteboard items are reduced to a file path, membership overrides to kept or
 * unpinned, and saved configuration bytes to a reading of what they carry. For the configuration,
 * fixtureIn names the paths and identities under a folder, readConfiguration searches the bytes
 * for them, and configurationDetail puts the reading into text. The tests share no state and can
 * run in any order.
 */
#include "Vorlane/Probes/FileItems/FileDragOutProbe.h"

#include "Sources/Files/FileUrl.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace FileDragOutChecks;

// Returns an optional so that a case table can hold these bytes and std::nullopt, a missing save,
// in the same field.
std::optional<std::vector<std::uint8_t>> bytesOf(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(FileDragOutPasteboard, ReadsBackTheFirstFileURLsPathAndNothingWithoutOne) {
    platform::PasteboardItem carrying;
    // The bar's own reference sits beside the file URL, so the path must be found by type and not
    // by taking whatever string the item holds.
    carrying.setString(platform::kBarItemRefType, R"({"sourceID":"s","identity":{"token":"t"}})");
    carrying.setString(platform::kFileURLType, FileUrl::fromPath("/tmp/out/Held Folder"));
    // The space in "Held Folder" has to survive the trip into a URL and back.
    EXPECT_EQ(pasteboardFilePath(carrying), std::optional<std::string>("/tmp/out/Held Folder"));

    platform::PasteboardItem referenceOnly;
    referenceOnly.setString(platform::kBarItemRefType, "{}");
    EXPECT_EQ(pasteboardFilePath(referenceOnly), std::nullopt);
    EXPECT_EQ(pasteboardFilePath(std::nullopt), std::nullopt);

    // A well-formed URL that is not a file URL gives no path, even though it has a path component.
    EXPECT_EQ(pathOfURL(std::string("https://example.invalid/a.txt")), std::nullopt);
    EXPECT_EQ(pathOfURL(std::nullopt), std::nullopt);
}

TEST(FileDragOutMembership, KeptAndUnpinnedReadTheAddedAndRemovedIdentitiesTogether) {
    const ItemIdentity item{"folder:/tmp/out/Held Folder"};
    const ItemIdentity other{"folder:/tmp/out/Other"};
    struct Case {
        std::vector<ItemIdentity> added;
        std::unordered_set<ItemIdentity> removed;
        bool kept;
        bool unpinned;
    };
    const std::vector<Case> cases = {
        {{item}, {}, true, false},
        // Unpinning that only marks it removed while it stays added still counts as unpinned.
        {{item}, {item}, false, true},
        {{}, {item}, false, true},
        {{other}, {}, false, true},
        {{}, {}, false, true},
    };
    // Kept needs the item in added and absent from removed. The two judgements are opposites in
    // each case, so an item found in neither list counts as unpinned.
    for (const auto& c : cases) {
        MembershipOverride membership;
        membership.added = c.added;
        membership.removed = c.removed;
        EXPECT_EQ(keepsPinned(membership, item), c.kept);
        EXPECT_EQ(leftUnpinned(membership, item), c.unpinned);
    }
}

TEST(FileDragOutConfiguration, LooksForTheFixturesOwnPathsAndIdentitiesOnlyInAReadableSave) {
    // The folder given here decides what is searched for, so the cases below must spell their
    // paths under /tmp/out.
    const auto fixture = fixtureIn("/tmp/out");
    struct Case {
        std::string name;
        std::optional<std::vector<std::uint8_t>> bytes;
        bool readable;
        bool carriesPath;
        bool carriesIdentity;
    };
    const std::vector<Case> cases = {
        {"missing", std::nullopt, false, false, false},
        {"not json", bytesOf("{\"config\": "), false, false, false},
        {"clean", bytesOf(R"({"config":{"chrome":{"itemSize":40.0}},"formatVersion":3})"), true,
         false, false},
        // The user's own held files are not the fixture's.
        {"user's pins",
         bytesOf(R"({"state":["document:/home/ada/notes.txt","folder:/home/ada/Projects"]})"),
         true, false, false},
        {"identity deep down",
         bytesOf(R"({"a":[{"b":["folder:/tmp/out/Held Folder"]}]})"), true, true, true},
        {"path as a key", bytesOf(R"({"/tmp/out/held-document.txt":true})"), true, true, false},
    };
    for (const auto& c : cases) {
        // An identity such as "folder:/tmp/out/Held Folder" contains the path, so it sets both
        // flags; the bare path used as a key sets only carriesPath. Unreadable bytes set neither.
        const auto reading = readConfiguration(true, c.bytes, fixture);
        EXPECT_EQ(reading.readable, c.readable) << c.name;
        EXPECT_EQ(reading.carriesPath, c.carriesPath) << c.name;
        EXPECT_EQ(reading.carriesIdentity, c.carriesIdentity) << c.name;
    }
}

TEST(FileDragOutConfiguration, CountsCharactersNotBytesAndSaysWhetherTheSaveWasSeen) {
    const auto fixture = fixtureIn("/tmp/out");
    const auto reading = readConfiguration(false, bytesOf("{\"name\":\"caf\xC3\xA9\"}"), fixture);
    EXPECT_EQ(reading.characters, 14U);
    EXPECT_EQ(configurationDetail(reading), "configText.count=14 saved=false readable=true");
    // Without bytes the count is 0 and readable is false, but saved still repeats the flag passed
    // in: the two are reported independently.
    EXPECT_EQ(configurationDetail(readConfiguration(true, std::nullopt, fixture)),
              "configText.count=0 saved=true readable=false");
}

TEST(FileDragOutVerdict, JoinsTheFailuresWithoutSpacesAndAlwaysEndsWithTheBlindSpot) {
    const auto failing = verdictDetail({"c3-a-taken-drop-leaves-the-item", "c5-config-carries-no-path"});
    EXPECT_TRUE(failing.starts_with(
        "failed=[c3-a-taken-drop-leaves-the-item,c5-config-carries-no-path] blind-spot=["));
    // With no failures the brackets stay, empty, so the text keeps the same shape either way.
    EXPECT_TRUE(verdictDetail({}).starts_with("failed=[] blind-spot=[fixture pins one document"));
    EXPECT_TRUE(verdictDetail({}).ends_with("against the developer's real config.vorlanepreset)]"));
}

} // namespace
} // namespace vorlane::probes
