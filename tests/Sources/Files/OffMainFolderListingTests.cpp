// Folder listings read on a worker: the read never runs on the bar's thread, its answer arrives
// on a later executor turn, it is cut to the limit, and a failing read is an empty folder.
#include "Sources/Files/OffMainFolderListing.h"

#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/HeldWorker.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace vorlane {
namespace {

std::vector<FolderEntryDescriptor> entries(std::size_t count) {
    std::vector<FolderEntryDescriptor> result(count);
    for (std::size_t i = 0; i < count; ++i) {
        result[i].path = "/big/" + std::to_string(i);
    }
    return result;
}

class OffMainFolderListingTest : public test_support::ExecutorFixture {};

TEST_F(OffMainFolderListingTest, TheAnswerArrivesOnALaterTurnCutToTheLimit) {
    platform::InlineWorker worker;
    std::vector<std::size_t> limits;
    OffMainFolderListing listing(worker, [&](const std::string& path, std::size_t limit) {
        EXPECT_EQ(path, "/big");
        limits.push_back(limit);
        return entries(100000); // a reader that ignores the limit
    });
    auto task = listing.entries("/big", 1000);
    EXPECT_FALSE(task.isReady());
    const auto answer = finish(std::move(task));
    EXPECT_EQ(answer.size(), 1000u);
    EXPECT_EQ(answer.front().path, "/big/0");
    EXPECT_EQ(limits, (std::vector<std::size_t>{1000}));
}

TEST_F(OffMainFolderListingTest, AFailingReadIsAnEmptyFolder) {
    platform::InlineWorker worker;
    OffMainFolderListing listing(
        worker, [](const std::string&, std::size_t) -> std::vector<FolderEntryDescriptor> {
            throw std::runtime_error("permission denied");
        });
    EXPECT_TRUE(finish(listing.entries("/root", 10)).empty());
}

TEST_F(OffMainFolderListingTest, TheReadIsTheWorkersJobAndNeverRunsOnTheCallingThread) {
    test_support::HeldWorker worker;
    std::vector<std::thread::id> readers;
    OffMainFolderListing listing(worker, [&](const std::string&, std::size_t limit) {
        readers.push_back(std::this_thread::get_id());
        return entries(limit);
    });
    auto task = listing.entries("/f", 3);
    executor.runUntilIdle();
    // Nothing was read on the bar's thread; the read waits for the worker.
    EXPECT_TRUE(readers.empty());
    EXPECT_FALSE(task.isReady());
    ASSERT_EQ(worker.jobs.size(), 1u);

    std::thread other(worker.jobs.front());
    const std::thread::id otherID = other.get_id();
    other.join();
    ASSERT_EQ(readers, (std::vector<std::thread::id>{otherID}));
    EXPECT_EQ(finish(std::move(task)).size(), 3u);
}

} // namespace
} // namespace vorlane
