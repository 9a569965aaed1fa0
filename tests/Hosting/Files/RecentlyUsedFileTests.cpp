// The recently-used file as the bar keeps it: a menu takes what was read last at once, a changed
// file is read again on the worker, one read at a time, and what was read last stays while the
// new read runs.
#include "Hosting/Files/RecentItemsStores.h"

#include "tests/Hosting/Files/FileServiceTestSupport.h"
#include "tests/Support/BookmarkFileText.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/HeldWorker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::bookmark;
using test_support::xbel;

class RecentlyUsedFileTest : public test_support::ExecutorFixture {
protected:
    // The URIs of what the file gave last, in its order; "none" before any read ended.
    std::string kept(RecentlyUsedFile& file) {
        const auto uses = file.uses();
        if (!uses) {
            return "none";
        }
        std::string listed;
        for (const auto& use : *uses) {
            listed += (listed.empty() ? "" : " ") + use.uri;
        }
        return listed;
    }

    test_support::ScratchDir dir;
    test_support::HeldWorker worker;
};

TEST_F(RecentlyUsedFileTest, AMenuNeverWaitsForAReadAndKeepsWhatWasReadLastWhileANewOneRuns) {
    const auto path = dir.write(
        "recently-used.xbel", xbel({bookmark("file:///a", {{"Editor", "2026-03-01T10:00:00Z"}})}));
    const auto file = RecentlyUsedFile::make(worker, path.string());

    // The first ask answers at once, with nothing yet; the read waits on the worker.
    EXPECT_EQ(kept(*file), "none");
    executor.runUntilIdle();
    ASSERT_EQ(worker.jobs.size(), 1u) << "the file is read on the worker";
    EXPECT_EQ(kept(*file), "none");
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(kept(*file), "file:///a");
    executor.runUntilIdle();
    EXPECT_TRUE(worker.jobs.empty()) << "an unchanged file is not read again";

    // A changed file: what was read last stays while the new read runs, and asking again
    // meanwhile starts no second read.
    dir.write("recently-used.xbel",
              xbel({bookmark("file:///a", {{"Editor", "2026-03-01T10:00:00Z"}}),
                    bookmark("file:///bb", {{"Editor", "2026-03-02T10:00:00Z"}})}));
    EXPECT_EQ(kept(*file), "file:///a");
    executor.runUntilIdle();
    EXPECT_EQ(kept(*file), "file:///a");
    executor.runUntilIdle();
    ASSERT_EQ(worker.jobs.size(), 1u);
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(kept(*file), "file:///a file:///bb");

    // A file that goes reads as empty once its read ends.
    std::filesystem::remove(path);
    EXPECT_EQ(kept(*file), "file:///a file:///bb");
    executor.runUntilIdle();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(kept(*file), "");
}

// A file past the cap is refused from its size (a sparse file: nothing of it is written or read),
// said once in the log however often it is asked for, and reads as empty.
TEST_F(RecentlyUsedFileTest, AFilePastTheCapIsRefusedOnceInTheLog) {
    const platform::BookmarkStreamLimits limits;
    EXPECT_LE(limits.maximumFileBytes, 64u << 20) << "real files take a few megabytes";
    const auto path = dir.path() / "recently-used.xbel";
    { std::ofstream create(path); }
    std::filesystem::resize_file(path, limits.maximumFileBytes + 1);
    test_support::CapturedDebugLog log;
    const auto file = RecentlyUsedFile::make(worker, path.string());
    for (int ask = 0; ask < 3; ++ask) {
        kept(*file);
        executor.runUntilIdle();
        worker.runAll();
        executor.runUntilIdle();
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() +
                                                   std::chrono::seconds(ask + 1));
    }
    EXPECT_EQ(kept(*file), "");
    const std::string line = "recently used file " + path.string() +
                             " passed over: " + std::to_string(limits.maximumFileBytes + 1) +
                             " bytes, more than the " + std::to_string(limits.maximumFileBytes) +
                             " read";
    EXPECT_EQ(std::count_if(
                  log.lines.begin(), log.lines.end(),
                  [&](const std::string& told) { return told.find(line) != std::string::npos; }),
              1)
        << (log.lines.empty() ? "nothing logged" : log.lines.back());
}

} // namespace
} // namespace vorlane
