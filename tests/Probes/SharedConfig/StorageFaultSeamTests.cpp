// The storage layer's write and removal fault seam as the write failure check arms it: a place
// refused for an act refuses that act on the file there or on any file inside the folder there,
// and nothing else; allowing it again lets the act land; the two acts are refused apart. And the
// status-menu lines and names the check reads its failures by.
#include "Platform/Storage/AtomicFile.h"
#include "Probes/SharedConfig/WriteFailureProbe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using platform::StorageAct;

// Owns a fresh temporary folder for one test and removes it with all it holds at the end of the
// scope. Copying is deleted because two owners would both remove the same folder.
class StorageFaultFolder {
public:
    // mkdtemp writes the final name over the six X's in place, so it needs a writable string. On
    // failure it returns null and the path stays empty, which is why each test asserts a non-empty
    // path before touching any file.
    StorageFaultFolder() {
        std::string pattern = (fs::temp_directory_path() / "storage-fault-seam-XXXXXX").string();
        const char* made = ::mkdtemp(pattern.data());
        path_ = made ? fs::path(made) : fs::path();
    }
    ~StorageFaultFolder() {
        // The overload taking an error code is used because an exception leaving a destructor
        // would end the whole test program.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    StorageFaultFolder(const StorageFaultFolder&) = delete;
    StorageFaultFolder& operator=(const StorageFaultFolder&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Turns the thrown refusal into an answer. Only std::system_error counts as a write that did not
// land; any other exception escapes and fails the test.
bool writeLands(const fs::path& file) {
    try {
        platform::writeFileAtomically(file, std::string_view("x"));
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// False has two meanings: the removal threw, or there was nothing to remove. A caller that must
// tell them apart also checks whether the file exists.
bool removalLands(const fs::path& file) {
    try {
        return platform::removeFile(file);
    } catch (const std::system_error&) {
        return false;
    }
}

TEST(StorageFaultSeam, ARefusedPlaceRefusesItsActOnItselfAndWhatItHoldsAlone) {
    StorageFaultFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path history = folder.path() / "History";
    fs::create_directories(history / "deeper");
    const fs::path config = folder.path() / "config.vorlanepreset";
    struct Case {
        const char* name;
        StorageAct act;
        fs::path place;
        fs::path file;
        // Speaks of the case's own act only. The other act is expected to be free in each case,
        // even where the place matches the file.
        bool refused;
    };
    const Case cases[] = {
        {"the file itself", StorageAct::write, config, config, true},
        {"a file in the folder", StorageAct::write, history, history / "a.vorlanepreset", true},
        {"a file deeper in the folder", StorageAct::write, history,
         history / "deeper" / "b.vorlanepreset", true},
        {"the folder named with a trailing slash", StorageAct::write, history.string() + "/",
         history / "c.vorlanepreset", true},
        {"the folder reached through a dot-dot", StorageAct::write, history / "deeper" / "..",
         history / "d.vorlanepreset", true},
        {"a file beside the folder", StorageAct::write, history, config, false},
        {"a sibling whose name starts with the folder's", StorageAct::write, history,
         folder.path() / "History-old" / "e.vorlanepreset", false},
        {"the other act", StorageAct::removal, config, config, true},
    };
    // Nothing is written in this loop, it only asks; the file paths, such as the one under
    // History-old, need not exist.
    for (const auto& c : cases) {
        platform::refuseStorage(c.act, c.place);
        // Both acts are asked each time. For "the file itself" write must be refused and removal
        // not; for "the other act" it is the reverse, on the same file.
        EXPECT_EQ(platform::storageRefused(StorageAct::write, c.file),
                  c.refused && c.act == StorageAct::write)
            << c.name;
        EXPECT_EQ(platform::storageRefused(StorageAct::removal, c.file),
                  c.act == StorageAct::removal && c.refused)
            << c.name;
        // A refusal outlasts the call that made it, so each case lifts its own. Left standing, the
        // refusal on the History folder would also answer for files in the cases that follow.
        platform::allowStorage(c.act, c.place);
        EXPECT_FALSE(platform::storageRefused(c.act, c.file)) << c.name;
    }
}

TEST(StorageFaultSeam, ARefusedWriteOrRemovalTouchesNothingAndLandsOnceAllowed) {
    StorageFaultFolder folder;
    ASSERT_FALSE(folder.path().empty());
    const fs::path file = folder.path() / "state.json";
    // The file has to exist before writes are refused, or the removal further down would have
    // nothing to remove and would return false.
    ASSERT_TRUE(writeLands(file));

    platform::refuseStorage(StorageAct::write, folder.path());
    EXPECT_FALSE(writeLands(file));
    // A new name is needed to show that a refused write leaves nothing behind; state.json is there
    // already, so its presence would prove nothing.
    EXPECT_FALSE(writeLands(folder.path() / "new.json"));
    EXPECT_FALSE(fs::exists(folder.path() / "new.json"));
    // Removal is refused apart from writes.
    EXPECT_TRUE(removalLands(file));
    platform::allowStorage(StorageAct::write, folder.path());
    // Besides showing the refusal lifted, this puts back the file just removed, which the removal
    // half of the test needs.
    EXPECT_TRUE(writeLands(file));

    platform::refuseStorage(StorageAct::removal, file);
    EXPECT_FALSE(removalLands(file));
    // Tells a refused removal from one that found no file, since removalLands answers false for
    // both.
    EXPECT_TRUE(fs::exists(file));
    // Allowing another place leaves the refusal standing.
    platform::allowStorage(StorageAct::removal, folder.path());
    EXPECT_FALSE(removalLands(file));
    platform::allowStorage(StorageAct::removal, file);
    EXPECT_TRUE(removalLands(file));
    EXPECT_FALSE(fs::exists(file));
    // Nothing there: nothing removed, nothing thrown.
    EXPECT_FALSE(removalLands(file));
}

TEST(StorageFaultSeam, FailuresAreNamedSortedAndToldInTheCasesOrder) {
    // Names and notices are ordered differently, and three failures show it: the names come
    // alphabetically, evictedVersion first, while the notice lines start with storedConfiguration
    // and end with evictedVersion.
    const std::set<StoreWriteFailure> all = {StoreWriteFailure::storedConfiguration,
                                             StoreWriteFailure::retainedVersion,
                                             StoreWriteFailure::evictedVersion};
    EXPECT_EQ(writeFailureNames(all), (std::vector<std::string>{"evictedVersion", "retainedVersion",
                                                                "storedConfiguration"}));
    EXPECT_EQ(
        writeFailureNoticeLines(all),
        (std::vector<std::string>{std::string(StoreWriteFailureNoticeText::storedConfiguration),
                                  std::string(StoreWriteFailureNoticeText::retainedVersion),
                                  std::string(StoreWriteFailureNoticeText::evictedVersion)}));
    EXPECT_TRUE(writeFailureNoticeLines({}).empty());
    EXPECT_TRUE(writeFailureNames({}).empty());
}

} // namespace
} // namespace vorlane::probes
