#include "Probes/FileItems/FolderListedEntryDragProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"
#include "tests/Probes/FileItems/FileItemProbeRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes::FolderListedDragChecks {
namespace {

TEST(FolderListedDragFixture, NamesTheHeldFolderAndItsEntriesAsTheFileSourcesReadThem) {
    const auto fixture = fixtureIn("/tmp/vorlane-folder-listed-drag-abc");
    EXPECT_EQ(fixture.folderIdentity.token, "folder:/tmp/vorlane-folder-listed-drag-abc");
    EXPECT_EQ(DocumentSource::path(fixture.fileIdentity),
              std::optional<std::string>("/tmp/vorlane-folder-listed-drag-abc/dragged-file.txt"));
    EXPECT_EQ(FolderSource::path(fixture.nestedIdentity),
              std::optional<std::string>("/tmp/vorlane-folder-listed-drag-abc/Nested"));
}

TEST(FolderListedDragListing, HoldsBothOnlyWhenTheFileAndTheNestedFolderAreListed) {
    const auto fixture = fixtureIn("/f");
    struct Case {
        std::vector<std::string> listed;
        bool both;
    };
    const std::vector<Case> cases = {
        {{"document:/f/dragged-file.txt", "folder:/f/Nested"}, true},
        // Entries the folder already held are listed beside the fixture's.
        {{"document:/f/a-user-file.txt", "document:/f/dragged-file.txt", "folder:/f/Nested",
          "folder:/f/Other"},
         true},
        {{"document:/f/dragged-file.txt"}, false},
        {{"folder:/f/Nested"}, false},
        {{}, false},
        // Look-alikes are not the fixture's entries.
        {{"document:/f/dragged-file.txt.bak", "folder:/f/Nested/"}, false},
        {{"folder:/f/dragged-file.txt", "document:/f/Nested"}, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(listsBoth(c.listed, fixture), c.both) << c.listed.size();
    }
    EXPECT_EQ(sortedIdentities({ItemIdentity{"folder:/f/Nested"},
                                ItemIdentity{"document:/f/dragged-file.txt"},
                                ItemIdentity{"document:/f/a.txt"}}),
              (std::vector<std::string>{"document:/f/a.txt", "document:/f/dragged-file.txt",
                                        "folder:/f/Nested"}));
}

TEST(FolderListedDragWire, YieldsTheFileOnlyForADragBegunUnderTheDocumentSource) {
    const std::string documents = builtin::documentSource;
    // A path that JSON must escape survives the round trip unchanged.
    const std::string path = "/f/a \"quoted\" back\\slash\nline.txt";
    const ItemIdentity identity = DocumentSource::identity(path);
    EXPECT_EQ(wireRoundTripPath(documents, identity, documents), std::optional<std::string>(path));
    EXPECT_EQ(wireRoundTripPath(std::nullopt, identity, documents), std::nullopt);
    EXPECT_EQ(wireRoundTripPath(builtin::folderSource, identity, documents), std::nullopt);
    EXPECT_EQ(wireRoundTripPath(documents, FolderSource::identity("/f/Nested"), documents),
              std::nullopt);
}

TEST(FolderListedDragVerdict, JoinsTheFailuresWithoutSpacesAndAlwaysEndsWithTheBlindSpot) {
    for (const auto& failed :
         {std::vector<std::string>{},
          std::vector<std::string>{"drag-begins-for-file", "carries-the-file"}}) {
        const auto detail = verdictDetail(failed);
        const std::string head =
            failed.empty() ? "failed=[] " : "failed=[drag-begins-for-file,carries-the-file] ";
        EXPECT_EQ(detail.substr(0, head.size()), head);
        EXPECT_EQ(detail.substr(head.size()), blindSpotText());
    }
    const auto blind = blindSpotText();
    EXPECT_TRUE(blind.starts_with("blind-spot=[fixture population is 2 entries"));
    EXPECT_TRUE(blind.ends_with("config.vorlanepreset)]"));
    EXPECT_EQ(blind.find("  "), std::string::npos);
}

} // namespace
} // namespace vorlane::probes::FolderListedDragChecks

namespace vorlane::probes::FolderListedDragChecks {
namespace {

class FolderListedDragRun : public test_support::FileItemProbeRunSuite {
protected:
    void runProbe(ProbeBarStage staged) {
        settle(runFolderListedEntryDrag(
            probeRun({{std::string(folderListedDragVariable), ""},
                      {std::string(folderListedDragDirVariable), fixtureFolder().string()}}),
            std::move(staged)));
    }
};

TEST_F(FolderListedDragRun, AHeldFolderListsItsEntriesWhoseDragsBeginUnderTheFileSources) {
    std::filesystem::create_directories(fixtureFolder());
    std::ofstream(fixtureFolder() / "already-there.txt") << "the user's own\n";
    runProbe(fileStage());
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_TRUE(lines.back().starts_with("OK FOLDER-LISTED-DRAG-1 failed=[] blind-spot=["))
        << recorded.out.str();
    const std::string folder = fixtureFolder().string();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE drag-begins-for-file: OK (resolved=Optional(\"" +
                            builtin::documentSource + "\"), want=" + builtin::documentSource + ")"),
              lines.end())
        << recorded.out.str();
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "PROBE listing-holds-both: OK (listed=[\"document:" + folder +
                            "/already-there.txt\", \"document:" + folder +
                            "/dragged-file.txt\", \"folder:" + folder + "/Nested\"])"),
              lines.end())
        << recorded.out.str();
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 0"}));
    EXPECT_TRUE(std::filesystem::exists(fixtureFolder() / "already-there.txt"));
}

TEST_F(FolderListedDragRun, AFolderThatListsNothingFailsBothListingCriteriaOnAnEmptyListing) {
    runProbe(fileStage(true));
    const auto lines = recorded.lines();
    ASSERT_FALSE(lines.empty());
    const auto has = [&lines](const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    EXPECT_TRUE(has("PROBE listing-holds-both: FAIL (listed=[])")) << recorded.out.str();
    EXPECT_TRUE(has("PROBE listing-keeps-entry: FAIL (listed after=[], closed between=true)"))
        << recorded.out.str();
    EXPECT_TRUE(lines.back().starts_with(
        "FAIL FOLDER-LISTED-DRAG-1 failed=[listing-holds-both,listing-keeps-entry] blind-spot=["))
        << lines.back();
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"restore", "exit 1"}));
}

TEST_F(FolderListedDragRun, ARelativeFixtureFolderIsRefusedBeforeAnythingIsBuilt) {
    settle(runFolderListedEntryDrag(
        probeRun({{std::string(folderListedDragVariable), ""},
                  {std::string(folderListedDragDirVariable), "relative/folder"}}),
        fileStage()));
    EXPECT_EQ(recorded.lines(),
              (std::vector<std::string>{
                  "UNMEASURED FOLDER-LISTED-DRAG-1 unmeasured=every-leg "
                  "reason=VORLANE_PROBE_FOLDER_LISTED_DRAG_DIR is \"relative/folder\", which is "
                  "not an absolute folder"}));
    EXPECT_EQ(recorded.events, (std::vector<std::string>{"exit 2"}));
    EXPECT_FALSE(std::filesystem::exists("relative/folder"));
}

} // namespace
} // namespace vorlane::probes::FolderListedDragChecks
