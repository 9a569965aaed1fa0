#include "Probes/FileItems/FileDragOutProbe.h"
#include "Probes/Kit/ProbeBytes.h"

#include "Platform/Storage/AtomicFile.h"
#include "Sources/Files/FileUrl.h"
#include "tests/Probes/FileItems/FileItemProbeRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::FileDragOutChecks {
namespace {

TEST(FileDragOutPasteboard, ReadsBackTheFirstFileURLsPathAndNothingWithoutOne) {
    platform::PasteboardItem carrying;
    carrying.setString(platform::kBarItemRefType, R"({"sourceID":"s","identity":{"token":"t"}})");
    carrying.setString(platform::kFileURLType, FileUrl::fromPath("/tmp/out/Held Folder"));
    EXPECT_EQ(pasteboardFilePath(carrying), std::optional<std::string>("/tmp/out/Held Folder"));

    platform::PasteboardItem referenceOnly;
    referenceOnly.setString(platform::kBarItemRefType, "{}");
    EXPECT_EQ(pasteboardFilePath(referenceOnly), std::nullopt);
    EXPECT_EQ(pasteboardFilePath(std::nullopt), std::nullopt);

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
    for (const auto& c : cases) {
        MembershipOverride membership;
        membership.added = c.added;
        membership.removed = c.removed;
        EXPECT_EQ(keepsPinned(membership, item), c.kept);
        EXPECT_EQ(leftUnpinned(membership, item), c.unpinned);
    }
}

TEST(FileDragOutConfiguration, LooksForTheFixturesOwnPathsAndIdentitiesOnlyInAReadableSave) {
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
        {"not json", makeUTF8Data("{\"config\": "), false, false, false},
        {"clean", makeUTF8Data(R"({"config":{"chrome":{"itemSize":40.0}},"formatVersion":3})"),
         true, false, false},
        // The user's own held files are not the fixture's.
        {"user's pins",
         makeUTF8Data(R"({"state":["document:/home/ada/notes.txt","folder:/home/ada/Projects"]})"),
         true, false, false},
        {"identity deep down", makeUTF8Data(R"({"a":[{"b":["folder:/tmp/out/Held Folder"]}]})"),
         true, true, true},
        {"path as a key", makeUTF8Data(R"({"/tmp/out/held-document.txt":true})"), true, true,
         false},
    };
    for (const auto& c : cases) {
        const auto reading = readConfiguration(true, c.bytes, fixture);
        EXPECT_EQ(reading.readable, c.readable) << c.name;
        EXPECT_EQ(reading.carriesPath, c.carriesPath) << c.name;
        EXPECT_EQ(reading.carriesIdentity, c.carriesIdentity) << c.name;
    }
}

TEST(FileDragOutConfiguration, CountsCharactersNotBytesAndSaysWhetherTheSaveWasSeen) {
    const auto fixture = fixtureIn("/tmp/out");
    const auto reading =
        readConfiguration(false, makeUTF8Data("{\"name\":\"caf\xC3\xA9\"}"), fixture);
    EXPECT_EQ(reading.characters, 15U);
    EXPECT_EQ(configurationDetail(reading), "configText.count=15 saved=false readable=true");
    EXPECT_EQ(configurationDetail(readConfiguration(true, std::nullopt, fixture)),
              "configText.count=0 saved=true readable=false");
}

TEST(FileDragOutVerdict, JoinsTheFailuresWithoutSpacesAndAlwaysEndsWithTheBlindSpot) {
    const auto failing =
        verdictDetail({"c3-a-taken-drop-leaves-the-item", "c5-config-carries-no-path"});
    EXPECT_TRUE(failing.starts_with(
        "failed=[c3-a-taken-drop-leaves-the-item,c5-config-carries-no-path] blind-spot=["));
    EXPECT_TRUE(verdictDetail({}).starts_with("failed=[] blind-spot=[fixture pins one document"));
    EXPECT_TRUE(verdictDetail({}).ends_with("against the developer's real config.vorlanepreset)]"));
}

} // namespace
} // namespace vorlane::probes::FileDragOutChecks

namespace vorlane::probes::FileDragOutChecks {
namespace {

class FileDragOutRun : public test_support::FileItemProbeRunSuite {
protected:
    void TearDown() override {
        platform::refuseReadsOfFilesNamed(std::nullopt);
        FileItemProbeRunSuite::TearDown();
    }

    void runProbe() {
        settle(runFileDragOut(
            probeRun({{std::string(fileDragOutVariable), ""},
                      {std::string(fileDragOutDirVariable), fixtureFolder().string()}}),
            fileStage()));
    }

    // The criterion names in the order their lines were printed.
    std::vector<std::string> criteria() const {
        std::vector<std::string> names;
        for (const auto& line : recorded.lines()) {
            if (line.starts_with("PROBE ")) {
                names.push_back(line.substr(6, line.find(": ") - 6));
            }
        }
        return names;
    }

    bool printed(const std::string& line) const {
        const auto lines = recorded.lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

TEST_F(FileDragOutRun, AHealthyBarPassesEveryLegInOrderAndMeasuresTheDragEndsItDrove) {
    runProbe();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with(
        "OK FILE-DRAG-OUT-1 failed=[] blind-spot=[fixture pins one document and one folder"))
        << recorded.out.str();
    EXPECT_EQ(
        criteria(),
        (std::vector<std::string>{
            "c1-document-resolves-its-own-real-path", "c1-folder-resolves-its-own-real-path",
            "c1-pasteboard-round-trips-as-a-real-file-url", "c2-outside-the-app-offers-copy-only",
            "c2-outside-the-app-never-offers-move", "c2-within-the-app-is-unchanged-copy-and-move",
            "c3-a-taken-drop-leaves-the-item", "c3-a-refused-or-nowhere-drop-unpins-as-today",
            "c3-composed-taken-drop-keeps-the-document-pinned",
            "c3-composed-untaken-drop-unpins-the-folder", "c4-document-carries-out-by-default",
            "c4-folder-carries-out-by-default", "c4-off-restores-todays-drag-for-the-document",
            "c4-off-restores-todays-drag-for-the-folder", "c5-config-carries-no-path",
            "c5-config-carries-no-identity-token"}));
    EXPECT_TRUE(printed("PROBE c3-a-taken-drop-leaves-the-item: OK (began=true ended=true "
                        "pinned=true)"))
        << recorded.out.str();
    EXPECT_TRUE(printed("PROBE c3-a-refused-or-nowhere-drop-unpins-as-today: OK (began=true "
                        "ended=true pinned=false)"))
        << recorded.out.str();
    EXPECT_TRUE(printed("PROBE c2-outside-the-app-offers-copy-only: OK (mask=1)"));
    EXPECT_TRUE(printed("PROBE c2-within-the-app-is-unchanged-copy-and-move: OK (mask=17)"));
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"}));
    // The drags were the toolkit's scripted ones for their length only.
    EXPECT_FALSE(platform::DragController::shared().isDragging());
}

TEST_F(FileDragOutRun, AConfigurationThatCannotBeReadBackFailsBothConfigurationCriteria) {
    platform::refuseReadsOfFilesNamed(std::string("config.vorlanepreset"));
    runProbe();
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    // Whether the bar still saves over a configuration it could not read is its own affair; the
    // probe has nothing to read back either way.
    const auto c5 = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("PROBE c5-config-carries-no-path: ");
    });
    ASSERT_NE(c5, lines.end()) << recorded.out.str();
    EXPECT_TRUE(c5->starts_with("PROBE c5-config-carries-no-path: FAIL (configText.count=0 saved="))
        << *c5;
    EXPECT_TRUE(c5->ends_with(" readable=false)")) << *c5;
    EXPECT_TRUE(lines.back().starts_with("FAIL FILE-DRAG-OUT-1 failed=[c5-config-carries-no-path,"
                                         "c5-config-carries-no-identity-token] blind-spot=["))
        << lines.back();
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 1"}));
}

} // namespace
} // namespace vorlane::probes::FileDragOutChecks
