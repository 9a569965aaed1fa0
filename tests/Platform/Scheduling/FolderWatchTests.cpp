// Folder notices on real scratch folders, from the kernel through GLib's main context: an entry
// added to a watched folder, a watched folder that appears later or is replaced, changes beside
// the way to it that must stay silent, and silence after the token is disposed. Every wait is
// for the notice itself, bounded.
#include "Platform/Scheduling/FolderWatch.h"
#include "tests/Support/MainContextWait.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace vorlane::platform {
namespace {

namespace fs = std::filesystem;
using test_support::waitForMainContext;

class FolderWatchTest : public ::testing::Test {
protected:
    fs::path trash() const { return scratch.path() / "data" / "Trash"; }
    fs::path files() const { return trash() / "files"; }

    static void touch(const fs::path& path) {
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
    }

    // Waits for the next notice after `step`; false when none comes.
    bool noticeAfter(const std::function<void()>& step) {
        const int before = notices;
        step();
        return waitForMainContext([&] { return notices > before; });
    }

    test_support::ScratchFolder scratch{"vorlane-folder-watch"};
    int notices = 0;
};

TEST_F(FolderWatchTest, TellsOfEntriesInAFolderThatAppearsLaterOrIsReplaced) {
    fs::create_directories(scratch.path() / "data");
    const auto watch = watchFolders({files().string()}, [this] { ++notices; });
    ASSERT_TRUE(watch);
    test_support::drainMainContext();
    EXPECT_EQ(notices, 0) << "nothing happened yet";

    // The folder and the one above it do not exist yet.
    EXPECT_TRUE(noticeAfter([&] { fs::create_directories(files()); }));
    EXPECT_TRUE(noticeAfter([&] { touch(files() / "a.txt"); }));
    EXPECT_TRUE(noticeAfter([&] { fs::remove(files() / "a.txt"); }));

    // The trash is moved away and made again: the new folder is the one watched.
    EXPECT_TRUE(noticeAfter([&] { fs::rename(trash(), scratch.path() / "old-trash"); }));
    fs::create_directories(files());
    test_support::drainMainContext();
    EXPECT_TRUE(noticeAfter([&] { touch(files() / "b.txt"); }));
    watch->dispose();
}

TEST_F(FolderWatchTest, ChangesBesideTheWayAndAfterDisposingStaySilent) {
    fs::create_directories(scratch.path() / "data");
    const auto watch = watchFolders({files().string()}, [this] { ++notices; });
    ASSERT_TRUE(watch);
    // Beside the way: another folder in the watched folder's grandparent.
    touch(scratch.path() / "data" / "unrelated.txt");
    fs::create_directories(scratch.path() / "data" / "Other" / "files");
    // A witness watch tells when the kernel has handed those events on.
    int witnessed = 0;
    const auto witness = watchFolders({(scratch.path() / "data" / "Other" / "files").string()},
                                      [&] { ++witnessed; });
    touch(scratch.path() / "data" / "Other" / "files" / "c.txt");
    ASSERT_TRUE(waitForMainContext([&] { return witnessed > 0; }));
    EXPECT_EQ(notices, 0);

    watch->dispose();
    fs::create_directories(files());
    touch(files() / "d.txt");
    touch(scratch.path() / "data" / "Other" / "files" / "e.txt");
    const int seen = witnessed;
    ASSERT_TRUE(waitForMainContext([&] { return witnessed > seen; }));
    EXPECT_EQ(notices, 0) << "no notice after the token is disposed";
    witness->dispose();
}

} // namespace
} // namespace vorlane::platform
