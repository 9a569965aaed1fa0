// Held folders and documents on a real (scratch) file system: listing order, hidden and broken
// entries, the bound, existence, and opening through the desktop opener.
#include "Hosting/Files/LiveDocumentService.h"
#include "Hosting/Files/LiveFolderService.h"

#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::RecordingOpener;
using test_support::ScratchDir;

// Runs the folder and document services against real files in a scratch folder. This helper cuts
// listed entries down to their file names, so that a test can compare names and order in one step.
// The first tests call readFolderEntries directly; the fixture's tests go through the services,
// where a task becomes ready only once the executor has run, and a recording opener keeps the
// addresses it was handed.
std::vector<std::string> names(const std::vector<FolderEntryDescriptor>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(fs::path(entry.path).filename().string());
    }
    return result;
}

TEST(ReadFolderEntries, SortsByNameAsAFileManagerDoesAndLeavesOutHiddenEntries) {
    ScratchDir dir;
    for (const char* name : {"b.txt", "a10.txt", "a2.txt", ".hidden", "B2.txt"}) {
        dir.write(name, "x");
    }
    const auto entries = readFolderEntries(dir.path().string(), 100);
    // Runs of digits compare as numbers, so a2 comes before a10, and case doesn't separate names,
    // so B2.txt follows b.txt instead of leading the list.
    EXPECT_EQ(names(entries), (std::vector<std::string>{"a2.txt", "a10.txt", "b.txt", "B2.txt"}));
    for (const auto& entry : entries) {
        EXPECT_EQ(fs::path(entry.path).parent_path(), dir.path());
        EXPECT_FALSE(entry.isDirectory);
        EXPECT_TRUE(entry.dateModified.has_value());
    }
}

TEST(ReadFolderEntries, FoldersAndLinksKeepTheirOwnNamesAndBrokenLinksAreLeftOut) {
    ScratchDir dir;
    fs::create_directories(dir.path() / "Tools.app" / "Contents");
    const auto target = dir.write("target.pdf", "%PDF");
    fs::create_symlink(target, dir.path() / "alias.pdf");
    // The target is never created, so this link has nothing to describe and must not show up in
    // the listing.
    fs::create_symlink(dir.path() / "gone", dir.path() / "broken");
    const auto entries = readFolderEntries(dir.path().string(), 100);
    ASSERT_EQ(names(entries), (std::vector<std::string>{"alias.pdf", "target.pdf", "Tools.app"}));
    // The link is listed under its own path, not the path of its target, while isDirectory
    // describes what it points to.
    EXPECT_EQ(entries[0].path, (dir.path() / "alias.pdf").string());
    EXPECT_FALSE(entries[0].isDirectory);
    EXPECT_TRUE(entries[2].isDirectory);
    // The kind comes from the name's content type, the same for the link and its target.
    EXPECT_EQ(entries[0].kind, entries[1].kind);
    EXPECT_NE(entries[1].kind, entries[2].kind);
}

TEST(ReadFolderEntries, StopsAtTheLimitAndCountsOnlyVisibleEntries) {
    ScratchDir dir;
    // Fifty visible and fifty hidden files: had hidden ones counted towards the limit, the listing
    // with a limit of 7 could come back short.
    for (int i = 0; i < 50; ++i) {
        dir.write("f" + std::to_string(i), "");
        dir.write(".h" + std::to_string(i), "");
    }
    EXPECT_EQ(readFolderEntries(dir.path().string(), 7).size(), 7u);
    EXPECT_EQ(readFolderEntries(dir.path().string(), 1000).size(), 50u);
    EXPECT_TRUE(readFolderEntries(dir.path().string(), 0).empty());
}

TEST(ReadFolderEntries, AnUnreadableMissingOrPlainPathListsAsEmpty) {
    ScratchDir dir;
    const auto file = dir.write("plain", "x");
    EXPECT_TRUE(readFolderEntries(file.string(), 10).empty());
    EXPECT_TRUE(readFolderEntries((dir.path() / "missing").string(), 10).empty());
    if (::geteuid() != 0) { // root reads any folder
        dir.write("locked/inside", "x");
        // Without any permission the folder can't be opened, and the listing has to come back
        // empty instead of throwing.
        fs::permissions(dir.path() / "locked", fs::perms::none);
        EXPECT_TRUE(readFolderEntries((dir.path() / "locked").string(), 10).empty());
        // Permissions are given back so that the scratch folder's contents can be removed again.
        fs::permissions(dir.path() / "locked", fs::perms::owner_all);
    }
}

class LiveFolderServiceTest : public test_support::ExecutorFixture {};

TEST_F(LiveFolderServiceTest, ListsOnTheWorkerAndAnswersOnALaterTurn) {
    ScratchDir dir;
    dir.write("b", "");
    dir.write("a", "");
    platform::InlineWorker worker;
    RecordingOpener opener;
    LiveFolderService service(worker, opener);
    auto task = service.entries(dir.path().string(), 10);
    // The worker runs its job inline, yet the task isn't ready: the answer still has to pass
    // through the executor, so a caller doesn't get it within its own call.
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(names(finish(std::move(task))), (std::vector<std::string>{"a", "b"}));
}

TEST_F(LiveFolderServiceTest, ExistsOnlyForFolders) {
    ScratchDir dir;
    const auto file = dir.write("plain", "x");
    // Links are followed, so a link to a folder counts as a folder.
    fs::create_symlink(dir.path(), dir.path() / "link-to-folder");
    platform::InlineWorker worker;
    RecordingOpener opener;
    LiveFolderService folders(worker, opener);
    LiveDocumentService documents(opener);
    EXPECT_TRUE(folders.exists(dir.path().string()));
    EXPECT_TRUE(folders.exists((dir.path() / "link-to-folder").string()));
    EXPECT_FALSE(folders.exists(file.string()));
    EXPECT_FALSE(folders.exists((dir.path() / "missing").string()));
    EXPECT_TRUE(documents.exists(file.string()));
    // The document service accepts whatever is there, folders included, while the folder service
    // turns a plain file down.
    EXPECT_TRUE(documents.exists(dir.path().string()));
    fs::create_symlink(dir.path() / "gone", dir.path() / "broken");
    EXPECT_FALSE(documents.exists((dir.path() / "broken").string()));
}

TEST_F(LiveFolderServiceTest, OpensPathsAsEncodedFileURIsAndRefusesRelativeOnes) {
    RecordingOpener opener;
    LiveDocumentService documents(opener);
    EXPECT_TRUE(finish(documents.open("/tmp/a b#c.txt")));
    // The space becomes %20 and the # becomes %23; left bare, the # would start a fragment and cut
    // the path short.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"file:///tmp/a%20b%23c.txt"}));
    opener.answer = false;
    EXPECT_FALSE(finish(documents.open("/tmp/x")));
    EXPECT_FALSE(finish(documents.open("relative/x")));
    // The two addresses are those of the absolute paths. The second was handed over and refused by
    // the opener, while the relative path failed before it got that far.
    EXPECT_EQ(opener.opened.size(), 2u);
}

} // namespace
} // namespace vorlane
