// The freedesktop trash in scratch folders: what reads as empty, emptying (off the bar's thread,
// never two at once), moving files in, the watch (including a trash folder that is replaced or
// appears later), and the per-volume trash folders.
#include "Hosting/Files/FreedesktopTrash.h"
#include "Hosting/Files/LiveTrashService.h"

#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/HeldWorker.h"
#include "tests/Support/ManualNotices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::RecordingOpener;
using test_support::ScratchDir;

// Exercises the trash service on scratch folders, with this class counting the sounds it asks for.
// Deleting and scanning go to a worker, and their results come back through the executor; a test
// that cares about the moment between the two uses a held worker and lets the jobs go by hand,
// while the others run them inline. A subscription starts the watch, which looks again on a timer
// or, when given a source of change notices, only after a notice. The closing tests cover the
// rules for where trash folders are: the home folder, the mount table and the folders of a volume.
class CountingSounds final : public TrashSoundPlaying {
public:
    void playMoveToTrash() override { ++moves; }
    void playEmptyTrash() override { ++empties; }
    int moves = 0;
    int empties = 0;
};

// Holds what the services under test use by reference, namely opener, sounds and worker, so these
// last as long as the test body.
class LiveTrashServiceTest : public test_support::ExecutorFixture {
protected:
    // Neither trash folder is created by the fixture, so each test starts with both missing and
    // makes what it needs.
    fs::path home() const { return scratch.path() / "data" / "Trash"; }
    fs::path volume() const { return scratch.path() / "volume" / ".Trash-1000"; }

    // A trashed entry as a file manager leaves it: the entry in "files", its record in "info".
    void putInTrash(const fs::path& trash, const std::string& name) {
        // scratch.write is given a path relative to the scratch folder, hence the conversion from
        // the absolute trash path.
        scratch.write(fs::relative(trash / "files" / name, scratch.path()), "data");
        scratch.write(fs::relative(trash / "info" / (name + ".trashinfo"), scratch.path()),
                      "[Trash Info]\nPath=/x/" + name + "\n");
    }

    // Without notices the watch has to poll, and withVolume set to false limits a test to the home
    // trash.
    std::shared_ptr<LiveTrashService> make(platform::Worker& worker, bool withVolume = true,
                                           platform::ChangeNotices notices = nullptr) {
        LiveTrashService::Setup setup;
        setup.notices = std::move(notices);
        setup.homeTrash = home().string();
        if (withVolume) {
            // The folder's path is copied into the callback, so it doesn't depend on the fixture
            // when it is called.
            setup.volumeTrashFolders = [folder = volume().string()] {
                return std::vector<std::string>{folder};
            };
        }
        // Stands in for the desktop's own move to the trash: a plain rename that reports false
        // when the source is missing. It writes no info record.
        setup.trashFile = [this](const std::string& path) {
            std::error_code error;
            fs::create_directories(home() / "files", error);
            fs::rename(path, home() / "files" / fs::path(path).filename(), error);
            return !error;
        };
        return LiveTrashService::create(worker, executor, opener, sounds, std::move(setup));
    }

    void finishVoid(platform::Task<void> task) {
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
    }

    // Counts direct children, hidden ones included, and gives 0 for a folder that doesn't exist,
    // so it looks at more than isEmpty does.
    static std::size_t count(const fs::path& folder) {
        std::error_code error;
        std::size_t n = 0;
        for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator();
             it.increment(error)) {
            ++n;
        }
        return n;
    }

    ScratchDir scratch;
    RecordingOpener opener;
    CountingSounds sounds;
    platform::InlineWorker inlineWorker;
};

TEST_F(LiveTrashServiceTest, AMissingOrHiddenOnlyTrashReadsEmptyAndAVisibleEntryDoesNot) {
    auto trash = make(inlineWorker);
    EXPECT_TRUE(trash->isEmpty());
    fs::create_directories(home() / "files");
    // Hidden entries don't make the trash look full, although emptying does delete them, as the
    // next test shows.
    scratch.write(fs::relative(home() / "files" / ".hidden", scratch.path()), "");
    EXPECT_TRUE(trash->isEmpty());
    putInTrash(home(), "report.pdf");
    EXPECT_FALSE(trash->isEmpty());
}

TEST_F(LiveTrashServiceTest, EmptyingClearsFilesAndRecordsOfEveryTrashFolderOffTheBarsThread) {
    putInTrash(home(), "a.txt");
    putInTrash(home(), ".hidden");
    fs::create_directories(home() / "files" / "folder" / "deep");
    putInTrash(volume(), "on-the-stick.png");
    // Jobs stay queued until runAll, which lets the test look at the disk after emptying was asked
    // for and before it was done.
    test_support::HeldWorker worker;
    auto trash = make(worker);
    int notices = 0;
    const auto token = trash->onChange([&] { ++notices; });
    executor.runUntilIdle();
    worker.runAll(); // the watch's first look
    executor.runUntilIdle();
    EXPECT_FALSE(trash->isEmpty()); // the volume's trash counts
    // The first look may itself have notified, so the count restarts here and covers the emptying
    // alone.
    notices = 0;

    auto emptying = trash->empty();
    executor.runUntilIdle();
    EXPECT_EQ(worker.jobs.size(), 1u);
    // The three are a.txt, .hidden and folder; deep lies inside folder and isn't counted.
    EXPECT_EQ(count(home() / "files"), 3u) << "nothing is deleted on the bar's thread";
    worker.runAll();
    executor.runUntilIdle();
    ASSERT_TRUE(emptying.isReady());
    EXPECT_EQ(count(home() / "files"), 0u);
    EXPECT_EQ(count(home() / "info"), 0u);
    EXPECT_EQ(count(volume() / "files"), 0u);
    EXPECT_EQ(count(volume() / "info"), 0u);
    // No further scan has been run by hand at this point: finishing the emptying brings the state
    // up to date by itself.
    EXPECT_TRUE(trash->isEmpty());
    EXPECT_EQ(sounds.empties, 1);
    // Two trash folders were cleared, but it counts as one change, with one sound and one notice.
    EXPECT_EQ(notices, 1);

    // Nothing left: no sound, no notice.
    auto again = trash->empty();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(sounds.empties, 1);
    EXPECT_EQ(notices, 1);
}

TEST_F(LiveTrashServiceTest, ASecondEmptyWhileOneRunsJoinsItInsteadOfInterleaving) {
    putInTrash(home(), "a.txt");
    test_support::HeldWorker worker;
    // Leaving out the volume doesn't matter for the joining; it only keeps the set-up small.
    auto trash = make(worker, false);
    auto first = trash->empty();
    auto second = trash->empty();
    executor.runUntilIdle();
    // The second task is ready before the worker has done anything, so its readiness means the
    // request was taken up, not that the trash is empty.
    EXPECT_TRUE(second.isReady());
    // A single job is queued for both calls, so two deletions can't run through the same folders
    // together.
    EXPECT_EQ(worker.jobs.size(), 1u);
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_TRUE(first.isReady());
    EXPECT_EQ(sounds.empties, 1);
    // Once it has finished, another empty runs again.
    putInTrash(home(), "b.txt");
    // Shows that the mark of a running empty is cleared at the end; if it stayed set, this call
    // would join a run that is already over and b.txt would remain.
    auto third = trash->empty();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(count(home() / "files"), 0u);
    EXPECT_EQ(sounds.empties, 2);
}

TEST_F(LiveTrashServiceTest, MovingFilesPlaysAndNotifiesOnlyWhenSomethingMoved) {
    auto trash = make(inlineWorker, false);
    int notices = 0;
    const auto token = trash->onChange([&] { ++notices; });
    executor.runUntilIdle();
    notices = 0;
    const auto file = scratch.write("doc.txt", "x");
    // A path that can't be moved and an empty list both finish normally, but with nothing moved
    // there is no sound and no notice.
    finishVoid(trash->trash({(scratch.path() / "missing").string()}));
    finishVoid(trash->trash({}));
    EXPECT_EQ(sounds.moves, 0);
    EXPECT_EQ(notices, 0);
    // The missing path comes first and doesn't keep the second file from being moved. One sound
    // and one notice stand for the whole call.
    finishVoid(trash->trash({(scratch.path() / "missing").string(), file.string()}));
    EXPECT_EQ(sounds.moves, 1);
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(fs::exists(home() / "files" / "doc.txt"));
    EXPECT_FALSE(trash->isEmpty());
}

TEST_F(LiveTrashServiceTest, TheWatchNoticesChangesAndFollowsAReplacedOrNewTrashFolder) {
    auto trash = make(inlineWorker, false);
    int notices = 0;
    const auto token = trash->onChange([&] { ++notices; });
    // Time is moved by hand, so several polls go by here; looking again at an unchanged trash must
    // stay silent.
    executor.advanceBy(std::chrono::seconds(3));
    EXPECT_EQ(notices, 0) << "nothing changed";

    // The trash folder appears after the subscription.
    putInTrash(home(), "a.txt");
    // One second is enough for a poll to come round and for its result to reach the listener.
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(notices, 1);
    putInTrash(home(), "b.txt");
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(notices, 2);

    // The folder is replaced by another (a file manager's empty may do this).
    fs::rename(home(), scratch.path() / "old-trash");
    fs::create_directories(home() / "files");
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(notices, 3);
    // A second change inside the new folder shows that the watch has moved over to it and didn't
    // just notice the swap.
    putInTrash(home(), "c.txt");
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(notices, 4);
    // Five quiet seconds: each change is reported once and not again at later polls.
    executor.advanceBy(std::chrono::seconds(5));
    EXPECT_EQ(notices, 4);
}

TEST_F(LiveTrashServiceTest, TheWatchRunsWhileASubscriptionLives) {
    auto trash = make(inlineWorker, false);
    int first = 0;
    int second = 0;
    const auto a = trash->onChange([&] { ++first; });
    const auto b = trash->onChange([&] { ++second; });
    executor.runUntilIdle();
    EXPECT_TRUE(trash->isWatching());
    // One of two subscriptions ends. The watch must go on for the other, and the disposed listener
    // must hear nothing more.
    a->dispose();
    EXPECT_TRUE(trash->isWatching());
    putInTrash(home(), "a.txt");
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    b->dispose();
    EXPECT_FALSE(trash->isWatching());
    // Disposing again does nothing. Had it been counted a second time, the number of listeners
    // would be off and the next subscription might not start the watch.
    a->dispose();
    b->dispose();
    putInTrash(home(), "b.txt");
    executor.advanceBy(std::chrono::seconds(3));
    EXPECT_EQ(second, 1);
    // A later subscription watches again.
    const auto c = trash->onChange([&] { ++second; });
    executor.runUntilIdle();
    // Only c.txt is reported: b.txt arrived while nobody was subscribed and raised no notice, so
    // second goes from 1 to 2.
    putInTrash(home(), "c.txt");
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_EQ(second, 2);
}

TEST_F(LiveTrashServiceTest, ToldOfChangesTheWatchScansOnlyAfterANotice) {
    test_support::HeldWorker worker;
    test_support::ManualNotices told;
    // Passing a notice source switches the watch from polling to waiting to be told.
    auto trash = make(worker, true, told.source());
    int notices = 0;
    const auto token = trash->onChange([&] { ++notices; });
    executor.runUntilIdle();
    worker.runAll(); // the first look
    executor.runUntilIdle();
    EXPECT_TRUE(trash->isWatching());
    EXPECT_FALSE(trash->isPolling());
    // An idle trash costs nothing: no timer is pending, so nothing wakes the process until a
    // notice comes.
    EXPECT_EQ(executor.pendingCount(), 0u) << "no timer while the trash stays";
    executor.advanceBy(std::chrono::minutes(1));
    EXPECT_TRUE(worker.jobs.empty()) << "no scan without a notice";

    putInTrash(volume(), "photo.jpg");
    told.fire();
    // A notice doesn't scan on the spot; it queues one job for the worker, which the test then
    // lets run.
    executor.runUntilIdle();
    ASSERT_EQ(worker.jobs.size(), 1u);
    worker.runAll();
    // Notices while the scan's answer is on its way make one more scan after it, so the last
    // change is seen.
    putInTrash(home(), "a.txt");
    told.fire();
    told.fire();
    executor.runUntilIdle();
    // The first scan's answer, photo.jpg, gives the first notice, and the two waiting notices have
    // become a single queued job.
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(trash->isEmpty());
    ASSERT_EQ(worker.jobs.size(), 1u);
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(notices, 2);
    // The follow-up scan doesn't cause another, so the chain ends once the last change has been
    // seen.
    EXPECT_TRUE(worker.jobs.empty());
    EXPECT_EQ(executor.pendingCount(), 0u);

    token->dispose();
    EXPECT_FALSE(trash->isWatching());
    // The service lets go of the notice source together with its last listener, and does so once.
    EXPECT_EQ(told.disposals, 1);
}

TEST_F(LiveTrashServiceTest, ItemsTrashedOnAnotherVolumeMakeTheTrashFull) {
    auto trash = make(inlineWorker);
    int notices = 0;
    const auto token = trash->onChange([&] { ++notices; });
    executor.runUntilIdle();
    EXPECT_TRUE(trash->isEmpty());
    putInTrash(volume(), "photo.jpg");
    // The home trash is still missing, so both the notice and the full state come from the
    // volume's folder alone.
    executor.advanceBy(std::chrono::seconds(1));
    EXPECT_FALSE(trash->isEmpty());
    EXPECT_EQ(notices, 1);
}

TEST_F(LiveTrashServiceTest, OpensTheTrashLocationWhereTheDesktopHasOneElseTheTrashFolder) {
    struct Case {
        bool locationOpens;
        bool handlerTakes;
        std::vector<std::string> opened;
        // The folder the refusal names when nothing showed the trash; none when it was shown.
        std::optional<std::string> refusedWith;
    };
    const std::string files = (home() / "files").string();
    const std::string folder = *fileURI(files);
    // Each row gives the addresses tried, in order. When the desktop has a trash location it goes
    // first, and the folder is tried only if that was refused; in the second row both fail, so two
    // addresses are recorded and the refusal names the folder.
    const Case cases[] = {
        {true, true, {"trash:///"}, std::nullopt},
        {true, false, {"trash:///", folder}, files},
        {false, true, {folder}, std::nullopt},
        {false, false, {folder}, files},
    };
    for (const auto& c : cases) {
        opener.opened.clear();
        opener.answer = c.handlerTakes;
        // The home trash is removed for each case, so if the folder exists afterwards, open
        // created it.
        fs::remove_all(home());
        std::vector<std::string> refusals;
        LiveTrashService::Setup setup;
        setup.homeTrash = home().string();
        setup.trashLocationOpens = c.locationOpens;
        // Captures the list of this round by reference, so the service may call it only within the
        // same round; trash goes out of scope before the list does.
        setup.openRefused = [&](const std::string& refused) { refusals.push_back(refused); };
        const auto trash =
            LiveTrashService::create(inlineWorker, executor, opener, sounds, std::move(setup));
        trash->open();
        executor.runUntilIdle();
        EXPECT_EQ(opener.opened, c.opened) << "location opens: " << c.locationOpens;
        // The folder handed to the file manager exists, also before anything was trashed.
        EXPECT_EQ(fs::is_directory(home() / "files"), c.opened.back() == folder);
        EXPECT_EQ(refusals, c.refusedWith ? std::vector<std::string>{*c.refusedWith}
                                          : std::vector<std::string>{})
            << "location opens: " << c.locationOpens << ", a handler takes: " << c.handlerTakes;
    }
}

TEST_F(LiveTrashServiceTest, WithoutAHomeTrashOpeningIsRefusedWithNoFolder) {
    std::vector<std::string> refusals;
    // homeTrash is left unset, which leaves no folder to fall back on, and trashLocationOpens
    // keeps its default.
    LiveTrashService::Setup setup;
    setup.openRefused = [&](const std::string& refused) { refusals.push_back(refused); };
    const auto trash =
        LiveTrashService::create(inlineWorker, executor, opener, sounds, std::move(setup));
    trash->open();
    executor.runUntilIdle();
    EXPECT_TRUE(opener.opened.empty());
    // The refusal is still reported once, so the user can be told even though there is no folder
    // to name.
    EXPECT_EQ(refusals, std::vector<std::string>{""});
}

TEST(FreedesktopTrash, TheHomeTrashFollowsXdgDataHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may no longer be valid after setenv
    // changes the variable.
    const std::string saved = savedData ? savedData : "";
    ::setenv("XDG_DATA_HOME", "/scratch/data", 1);
    EXPECT_EQ(homeTrashFolder(), "/scratch/data/Trash");
    ::setenv("XDG_DATA_HOME", "relative/data", 1); // not absolute: ignored
    const char* home = std::getenv("HOME");
    // The fallback can be checked only when HOME is itself an absolute path; otherwise this part
    // is skipped.
    if (home != nullptr && home[0] == '/') {
        EXPECT_EQ(homeTrashFolder(), (fs::path(home) / ".local/share/Trash").string());
    }
    // A variable that was unset before is unset again and not left empty, so later tests in the
    // process see the same environment.
    if (savedData) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

TEST(FreedesktopTrash, ReadsMountPointsAndLeavesOutPseudoFileSystems) {
    // Mount tables write a space in a path as the octal escape \040, which has to be decoded to
    // give a usable path. The root appears twice and is listed once, and a line without enough
    // fields is skipped.
    const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                              "proc /proc proc rw 0 0\n"
                              "/dev/sdb1 /media/me/USB\\040Stick vfat rw 0 0\n"
                              "cgroup2 /sys/fs/cgroup cgroup2 rw 0 0\n"
                              "/dev/sda1 / ext4 rw 0 0\n"
                              "broken-line\n";
    EXPECT_EQ(mountPointsFromTable(table), (std::vector<std::string>{"/", "/media/me/USB Stick"}));
}

// The system's memory mounts churn with every shared memory segment and socket made on the
// machine; a trash watch there would wake the bar for all of them.
TEST(FreedesktopTrash, LeavesOutTheSystemsMemoryMountsButKeepsVolumesAndTmp) {
    // The near misses carry the test: /runner and /devices only begin like /run and /dev, so whole
    // path parts must be compared. Photos lies below /run but is a real volume, and /tmp is tmpfs
    // but holds users' files; both stay.
    const std::string table = "/dev/sda1 / ext4 rw 0 0\n"
                              "tmpfs /dev/shm tmpfs rw 0 0\n"
                              "tmpfs /run tmpfs rw 0 0\n"
                              "tmpfs /run/user/1000 tmpfs rw 0 0\n"
                              "tmpfs /run/lock tmpfs rw 0 0\n"
                              "/dev/sdc1 /run/media/me/Photos ext4 rw 0 0\n"
                              "tmpfs /runner tmpfs rw 0 0\n"
                              "tmpfs /tmp tmpfs rw 0 0\n"
                              "/dev/sdd1 /devices vfat rw 0 0\n";
    EXPECT_EQ(
        mountPointsFromTable(table),
        (std::vector<std::string>{"/", "/run/media/me/Photos", "/runner", "/tmp", "/devices"}));
}

TEST(FreedesktopTrash, AVolumesTrashFoldersMustBeRealFoldersOfTheUser) {
    ScratchDir top;
    const auto uid = static_cast<std::uint32_t>(::getuid());
    // A volume can have two trash folders for a user: one named by user id inside a shared .Trash,
    // and one of the user's own with the id in its name.
    const auto shared = top.path() / ".Trash";
    const auto own = top.path() / (".Trash-" + std::to_string(uid));
    EXPECT_TRUE(volumeTrashFolders(top.path().string(), uid).empty());

    fs::create_directories(shared / std::to_string(uid));
    // The shared folder counts only with the sticky bit, which keeps users from removing or
    // renaming each other's entries in a folder open to all.
    EXPECT_TRUE(volumeTrashFolders(top.path().string(), uid).empty()) << "no sticky bit";
    ::chmod(shared.c_str(), 01777);
    fs::create_directories(own);
    // With both present, both are returned, the shared one first.
    EXPECT_EQ(volumeTrashFolders(top.path().string(), uid),
              (std::vector<std::string>{(shared / std::to_string(uid)).string(), own.string()}));

    // A symbolic link in place of either folder is never followed.
    ScratchDir other;
    // The target has the sticky bit and a folder for this user, so it would pass if it stood there
    // itself; only its being reached through a link rules it out.
    fs::create_directories(other.path() / "elsewhere" / std::to_string(uid));
    ::chmod((other.path() / "elsewhere").c_str(), 01777);
    fs::create_directory_symlink(other.path() / "elsewhere", other.path() / ".Trash");
    fs::create_directory_symlink(other.path() / "elsewhere",
                                 other.path() / (".Trash-" + std::to_string(uid)));
    EXPECT_TRUE(volumeTrashFolders(other.path().string(), uid).empty());
}

} // namespace
} // namespace vorlane
