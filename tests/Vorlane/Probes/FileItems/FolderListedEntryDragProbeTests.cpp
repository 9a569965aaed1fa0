/*
 * Tests the judgements about dragging an entry out of a listed folder, using made-up paths and no
 * real drag. fixtureIn derives the identities of the folder, a file and a nested folder from one
 * path, and the listing test looks for those two entries among listed tokens. The wire test sends
 * an identity through the drag's encoded form and back to a path, and the verdict test checks the
 * text built from the failures. Each test builds its own values, so nothing carries over between
 * them.
 */
#include "Vorlane/Probes/FileItems/FolderListedEntryDragProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Files/DocumentSource.h"
#include "Sources/Files/FolderSource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

using namespace FolderListedDragChecks;

TEST(FolderListedDragFixture, NamesTheHeldFolderAndItsEntriesAsTheFileSourcesReadThem) {
    const auto fixture = fixtureIn("/tmp/vorlane-folder-listed-drag-abc");
    EXPECT_EQ(fixture.folderIdentity.token, "folder:/tmp/vorlane-folder-listed-drag-abc");
    // Read back through DocumentSource and FolderSource, so the fixture's tokens must stay in the
    // form those sources parse; a mismatch would show here.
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
    // Tokens must match whole, prefix included: "document:" marks the file and "folder:" the
    // nested folder. A trailing slash, a longer name or swapped prefixes therefore do not count.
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
    // Given in another order on purpose: the result is sorted by token text, which puts
    // "document:" entries ahead of "folder:" ones whatever the input order.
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
    // The identity is good in this and the next call; only the source the drag began under is
    // missing or wrong, and that alone must stop the path. The last call turns it round, with the
    // right source and a folder's identity.
    EXPECT_EQ(wireRoundTripPath(std::nullopt, identity, documents), std::nullopt);
    EXPECT_EQ(wireRoundTripPath(builtin::folderSource, identity, documents), std::nullopt);
    EXPECT_EQ(wireRoundTripPath(documents, FolderSource::identity("/f/Nested"), documents),
              std::nullopt);
}

TEST(FolderListedDragVerdict, JoinsTheFailuresWithoutSpacesAndAlwaysEndsWithTheBlindSpot) {
    for (const auto& failed :
         {std::vector<std::string>{}, std::vector<std::string>{"drag-begins-for-file",
                                                               "carries-the-file"}}) {
        const auto detail = verdictDetail(failed);
        const std::string head =
            failed.empty() ? "failed=[] " : "failed=[drag-begins-for-file,carries-the-file] ";
        EXPECT_EQ(detail.substr(0, head.size()), head);
        // Compares the whole remainder, so nothing may stand between the failure list and the
        // blind spot or follow it.
        EXPECT_EQ(detail.substr(head.size()), blindSpotText());
    }
    const auto blind = blindSpotText();
    EXPECT_TRUE(blind.starts_with("blind-spot=[fixture population is 2 entries"));
    EXPECT_TRUE(blind.ends_with("config.vorlanepreset)]"));
    // A double space would betray a badly joined piece of the long text.
    EXPECT_EQ(blind.find("  "), std::string::npos);
}

} // namespace
} // namespace vorlane::probes
