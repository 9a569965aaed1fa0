// Mounted volumes from a fixture of the volume monitor's mounts: what is shown and under which
// name, the change watch, and ejecting through the trash's ejecter.
#include "Hosting/Files/LiveVolumeService.h"

#include "Sources/Volumes/VolumeSource.h"
#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ManualNotices.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::RecordingOpener;

// Feeds made-up mount lists to volumesFromMounts, LiveVolumeService and LiveVolumeEjecter and
// checks what is listed, notified, opened or ejected. The change tests give the service a lambda
// that captures a local vector by reference, so editing that vector plays the part of mounting and
// unmounting. The service sees an edit only once the executor's time is advanced or a notice is
// fired and the executor run. Tests pick entries here by index, so a new entry belongs at the end.
const std::vector<MountRecord> fixture = {
    {std::string("/"), "Filesystem root", false},
    {std::string("/media/me/USB STICK"), "USB STICK", false},
    {std::string("/run/media/me/disk-image"), "Holiday Photos", false},
    {std::nullopt, "Network share", false},
    {std::string("/media/me/shadowed"), "Shadowed", true},
    {std::string("/mnt/backup/"), "", false},
};

TEST(VolumesFromMounts, ListsTheShownMountsInOrderWithTheirNames) {
    // Three of the six remain: the root, the entry without a path and the shadowed one are left
    // out. The backup mount has an empty name, so it is shown under the last part of its path,
    // while the path itself keeps its trailing slash.
    EXPECT_EQ(volumesFromMounts(fixture),
              (std::vector<VolumeInfo>{{"/media/me/USB STICK", "USB STICK"},
                                       {"/run/media/me/disk-image", "Holiday Photos"},
                                       {"/mnt/backup/", "backup"}}));
    EXPECT_TRUE(volumesFromMounts({fixture[0], fixture[3]}).empty());
}

class LiveVolumeServiceTest : public test_support::ExecutorFixture {};

TEST_F(LiveVolumeServiceTest, NotifiesOnceAMountAppearsOrGoesWhileSubscribed) {
    RecordingOpener opener;
    std::vector<MountRecord> mounts = {fixture[0]};
    auto service = LiveVolumeService::create(
        executor, opener, [&] { return mounts; }, std::chrono::seconds(2));
    int notices = 0;
    auto token = service->onChange([&] { ++notices; });
    // Two periods with unchanged mounts: neither subscribing nor an equal comparison may count as
    // a change.
    executor.advanceBy(std::chrono::seconds(4));
    EXPECT_EQ(notices, 0);
    mounts.push_back(fixture[1]);
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(notices, 1);
    executor.advanceBy(std::chrono::seconds(4));
    EXPECT_EQ(notices, 1);
    mounts.push_back(fixture[4]); // shadowed: the list shown does not change
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(notices, 1);
    // Index 1 is the USB stick, between the root and the shadowed mount. Removing it empties the
    // shown list, which is the second change.
    mounts.erase(mounts.begin() + 1);
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(notices, 2);
    token->dispose();
    mounts.push_back(fixture[2]);
    executor.advanceBy(std::chrono::seconds(4));
    EXPECT_EQ(notices, 2);
}

TEST_F(LiveVolumeServiceTest, ToldOfMountChangesItReadsTheMountsOnlyAfterANotice) {
    RecordingOpener opener;
    test_support::ManualNotices told;
    std::vector<MountRecord> mounts = {fixture[0]};
    int reads = 0;
    auto service = LiveVolumeService::create(
        executor, opener,
        [&] {
            ++reads;
            return mounts;
        },
        std::chrono::seconds(2), told.source());
    int notices = 0;
    auto token = service->onChange([&] { ++notices; });
    EXPECT_TRUE(service->isWatching());
    EXPECT_FALSE(service->isPolling());
    EXPECT_EQ(executor.pendingCount(), 0u) << "no timer while the mounts stay";
    // Taken after subscribing, because that may itself read the mounts. The minute that follows
    // spans thirty periods of two seconds and must add no read.
    const int readsAtStart = reads;
    executor.advanceBy(std::chrono::minutes(1));
    EXPECT_EQ(reads, readsAtStart);

    mounts.push_back(fixture[1]);
    // Both notices arrive before the executor runs, so they must merge into one read. Running the
    // executor between them would no longer test a burst.
    told.fire();
    told.fire();
    executor.runUntilIdle();
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(reads, readsAtStart + 1) << "a burst of notices is one look";
    told.fire(); // nothing shown changed
    executor.runUntilIdle();
    EXPECT_EQ(notices, 1);

    token->dispose();
    EXPECT_FALSE(service->isWatching());
    EXPECT_EQ(told.disposals, 1);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(LiveVolumeServiceTest, WithoutNoticesItComparesOnThePeriod) {
    RecordingOpener opener;
    test_support::ManualNotices refusing;
    // With the notice source refusing, the service must fall back to its timer, so the new mount
    // is found after one period without any call to fire.
    refusing.refuse = true;
    std::vector<MountRecord> mounts = {fixture[0]};
    auto service = LiveVolumeService::create(
        executor, opener, [&] { return mounts; }, std::chrono::seconds(2), refusing.source());
    int notices = 0;
    auto token = service->onChange([&] { ++notices; });
    EXPECT_TRUE(service->isPolling());
    mounts.push_back(fixture[1]);
    executor.advanceBy(std::chrono::seconds(2));
    EXPECT_EQ(notices, 1);
    token->dispose();
}

TEST_F(LiveVolumeServiceTest, OpensTheMountPoint) {
    RecordingOpener opener;
    auto service = LiveVolumeService::create(executor, opener, [] { return fixture; });
    EXPECT_TRUE(finish(service->open("/media/me/USB STICK")));
    // The opener gets a file URI, not a path: the space becomes %20 and the slashes stay.
    EXPECT_EQ(opener.opened, (std::vector<std::string>{"file:///media/me/USB%20STICK"}));
}

TEST_F(LiveVolumeServiceTest, TheEjecterEjectsVolumeIdentitiesOnlyAndPassesTheReasonOn) {
    platform::InlineWorker worker;
    std::vector<std::string> asked;
    // Captured by reference, so setting it later changes the answer of the next eject: no value
    // means success, a text is the reason for refusal.
    std::optional<std::string> failure;
    LiveVolumeEjecter ejecter(worker, [&](const std::string& path) {
        asked.push_back(path);
        return failure;
    });
    EXPECT_EQ(finish(ejecter.eject(VolumeSource::identity("/media/me/USB"))),
              VolumeEjectOutcome::ejected());
    failure = "The volume is busy.";
    EXPECT_EQ(finish(ejecter.eject(VolumeSource::identity("/media/me/USB"))),
              VolumeEjectOutcome::refused("The volume is busy."));
    // An identity with an empty path never reaches the callback, which is why asked holds two
    // paths after three calls.
    EXPECT_EQ(finish(ejecter.eject(VolumeSource::identity(""))),
              VolumeEjectOutcome::notApplicable());
    EXPECT_EQ(asked, (std::vector<std::string>{"/media/me/USB", "/media/me/USB"}));
}

} // namespace
} // namespace vorlane
