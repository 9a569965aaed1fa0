// The asset folder: content stored once under its digest, bounded reads, malformed digests
// that never reach a path, sidecars, and a sweep that removes only writes nobody is making.
// Operations run on an inline worker; their results arrive on the manual executor.
#include "Hosting/Stores/AssetStore.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using test_support::textOf;
using test_support::writePlain;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test_support::bytesOf;

// SHA-256 of "abc" and of nothing (FIPS 180-4 examples).
constexpr const char* abcDigest =
    "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
constexpr const char* emptyDigest =
    "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

class AssetStoreTest : public test_support::ExecutorFixture {
protected:
    platform::InlineWorker worker;
    ScratchFolder scratch;
    fs::path folder = scratch.path() / "assets";
    AssetStore store{folder, worker};
};

TEST_F(AssetStoreTest, StoresOnceUnderTheDigestAndReadsBack) {
    const AssetWrite first = finish(store.store(bytesOf("abc")));
    EXPECT_EQ(first, (AssetWrite{abcDigest, false}));
    EXPECT_EQ(textOf(folder / abcDigest), "abc");

    const auto modified = fs::last_write_time(folder / abcDigest);
    EXPECT_EQ(finish(store.store(bytesOf("abc"))), (AssetWrite{abcDigest, true}));
    EXPECT_EQ(fs::last_write_time(folder / abcDigest), modified);

    EXPECT_EQ(finish(store.data(abcDigest)), bytesOf("abc"));
    EXPECT_EQ(finish(store.size(abcDigest)), 3);
    EXPECT_EQ(finish(store.allHashes()), (std::set<std::string>{abcDigest}));
    EXPECT_THAT(ScratchFolder::namesIn(folder), ElementsAre(abcDigest));

    EXPECT_EQ(finish(store.store({})), (AssetWrite{emptyDigest, false}));
    EXPECT_EQ(finish(store.data(emptyDigest)), std::vector<std::uint8_t>{});
    EXPECT_EQ(AssetStore::hash(bytesOf("abc")), abcDigest);
}

TEST_F(AssetStoreTest, ResultsArriveOnTheMainExecutorNotInline) {
    platform::Task<AssetWrite> pending = store.store(bytesOf("abc"));
    // The inline worker has done the work; the answer waits for the executor's next turn.
    EXPECT_TRUE(fs::exists(folder / abcDigest));
    EXPECT_FALSE(pending.isReady());
    EXPECT_EQ(finish(std::move(pending)).hash, abcDigest);
}

TEST_F(AssetStoreTest, MalformedDigestsNeverNameAFile) {
    finish(store.store(bytesOf("abc")));
    writePlain(folder / "passwd", "outside the digests");
    const std::string upper = "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD";
    const std::vector<std::string> malformed = {
        upper,
        std::string(abcDigest).substr(0, 63),
        std::string(abcDigest) + "0",
        std::string(abcDigest).substr(0, 63) + "g",
        "../" + std::string(abcDigest).substr(3),
        std::string(abcDigest).substr(0, 60) + "/../",
        "passwd",
        "",
        std::string(abcDigest).substr(0, 63) + '\0',
    };
    for (const auto& digest : malformed) {
        SCOPED_TRACE(digest);
        EXPECT_FALSE(AssetStore::isWellFormedHash(digest));
        EXPECT_EQ(finish(store.data(digest)), std::nullopt);
        EXPECT_EQ(finish(store.size(digest)), std::nullopt);
        EXPECT_EQ(finish(store.metadata(digest)), std::nullopt);
        EXPECT_FALSE(finish(store.deleteAsset(digest)));
    }
    EXPECT_THAT(ScratchFolder::namesIn(folder), ElementsAre(abcDigest, "passwd"));
    EXPECT_EQ(finish(store.allHashes()), (std::set<std::string>{abcDigest}));
    EXPECT_TRUE(AssetStore::isWellFormedHash(abcDigest));
}

TEST_F(AssetStoreTest, MissingFolderReadsEmptyAndTheFirstStoreCreatesIt) {
    const std::string digest = abcDigest;
    EXPECT_EQ(finish(store.data(digest)), std::nullopt);
    EXPECT_EQ(finish(store.size(digest)), std::nullopt);
    EXPECT_EQ(finish(store.metadata(digest)), std::nullopt);
    EXPECT_THAT(finish(store.allHashes()), IsEmpty());
    EXPECT_EQ(finish(store.strandedWrites()), (AssetStrandedWrites{0, 0}));
    EXPECT_EQ(finish(store.reclaimStrandedWrites()), (AssetStrandedWriteOutcome{{}, 0}));
    EXPECT_FALSE(finish(store.deleteAsset(digest)));
    EXPECT_FALSE(fs::exists(folder));
    finish(store.store(bytesOf("abc")));
    EXPECT_TRUE(fs::is_directory(folder));
}

TEST_F(AssetStoreTest, SidecarsDecodeLeniently) {
    const std::string digest = abcDigest;
    finish(store.store(bytesOf("abc")));
    const fs::path sidecar = folder / (digest + ".meta.json");
    struct Case {
        const char* name;
        std::string content;
        std::optional<AssetMetadata> expected;
    };
    const std::vector<Case> cases = {
        {"all four", R"({"author":"A","sourceURL":"https://x","credits":"C","description":"D"})",
         AssetMetadata{"A", "https://x", "C", "D"}},
        {"only the source", R"({"sourceURL":"https://x","other":3})",
         AssetMetadata{std::nullopt, "https://x", std::nullopt, std::nullopt}},
        {"null reads as absent", R"({"author":null})", AssetMetadata{}},
        {"author a number", R"({"author":3})", std::nullopt},
        {"not JSON", "author: A", std::nullopt},
        {"an array", "[]", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writePlain(sidecar, c.content);
        EXPECT_EQ(finish(store.metadata(digest)), c.expected);
        EXPECT_EQ(finish(store.data(digest)), bytesOf("abc"));
    }
    // A sidecar without its asset is still read.
    const std::string lone(64, 'a');
    writePlain(folder / (lone + ".meta.json"), R"({"credits":"C"})");
    EXPECT_EQ(finish(store.metadata(lone)),
              (AssetMetadata{std::nullopt, std::nullopt, "C", std::nullopt}));
    EXPECT_EQ(toJson(AssetMetadata{std::nullopt, "u", std::nullopt, std::nullopt}).dump(),
              R"({"sourceURL":"u"})");
}

TEST_F(AssetStoreTest, ReadsAreBoundedAndTakeOnlyRegularFiles) {
    AssetStore small(folder, worker, AssetStore::Limits{4, 16});
    const std::string big(64, 'b');
    const std::string linked(64, 'c');
    fs::create_directories(folder);
    writePlain(folder / big, "12345");
    writePlain(folder / (big + ".meta.json"), R"({"author":"a long author name"})");
    fs::create_symlink(folder / big, folder / linked);
    EXPECT_EQ(finish(small.data(big)), std::nullopt);
    EXPECT_EQ(finish(small.metadata(big)), std::nullopt);
    EXPECT_EQ(finish(small.size(big)), 5);
    EXPECT_EQ(finish(store.data(big)), bytesOf("12345"));
    // A link under a digest name is no asset of the store's.
    EXPECT_EQ(finish(store.data(linked)), std::nullopt);
    EXPECT_EQ(finish(store.size(linked)), std::nullopt);

    // Content larger than the store would read back is refused rather than stored.
    auto refused = small.store(bytesOf("12345"));
    executor.runUntilIdle();
    ASSERT_TRUE(refused.isReady());
    try {
        refused.result();
        ADD_FAILURE() << "stored";
    } catch (const AssetStoreError& error) {
        EXPECT_EQ(error, AssetStoreError::unwritableStore());
    }
    EXPECT_EQ(finish(small.store(bytesOf("1234"))).wasAlreadyHeld, false);
}

TEST_F(AssetStoreTest, UnwritableFolderFailsTheStore) {
    writePlain(scratch.path() / "file", "in the way");
    AssetStore blocked(scratch.path() / "file" / "assets", worker);
    auto pending = blocked.store(bytesOf("abc"));
    executor.runUntilIdle();
    ASSERT_TRUE(pending.isReady());
    EXPECT_THROW(pending.result(), AssetStoreError);
}

TEST_F(AssetStoreTest, DeleteRemovesTheAssetAndItsSidecar) {
    const std::string digest = abcDigest;
    finish(store.store(bytesOf("abc")));
    writePlain(folder / (digest + ".meta.json"), "{}");
    EXPECT_TRUE(finish(store.deleteAsset(digest)));
    EXPECT_THAT(ScratchFolder::namesIn(folder), IsEmpty());

    // The asset already gone: the sidecar is still removed, and the answer is false.
    writePlain(folder / (digest + ".meta.json"), "{}");
    EXPECT_FALSE(finish(store.deleteAsset(digest)));
    EXPECT_THAT(ScratchFolder::namesIn(folder), IsEmpty());
}

TEST_F(AssetStoreTest, SweepRemovesOnlyStrandedTemporaries) {
    const std::string digest = abcDigest;
    finish(store.store(bytesOf("abc")));
    writePlain(folder / (digest + ".meta.json"), "{}");
    const std::string stranded = ".incoming-3F2504E0-4F89-41D3-9A0C-0305E82C3301";
    writePlain(folder / stranded, "half a video");
    writePlain(folder / "notes.txt", "ignored");

    EXPECT_EQ(finish(store.allHashes()), (std::set<std::string>{digest}));
    EXPECT_EQ(finish(store.strandedWrites()), (AssetStrandedWrites{1, 12}));
    EXPECT_EQ(finish(store.reclaimStrandedWrites()), (AssetStrandedWriteOutcome{{stranded}, 12}));
    EXPECT_EQ(finish(store.strandedWrites()), (AssetStrandedWrites{0, 0}));
    EXPECT_THAT(ScratchFolder::namesIn(folder),
                ElementsAre(digest, digest + ".meta.json", "notes.txt"));
}

// A temporary whose writer still holds it (another store on the folder, another process) is a
// write in flight: the sweep neither counts nor removes it, and takes it once it is let go.
TEST_F(AssetStoreTest, SweepNeverRemovesAWriteInFlight) {
    fs::create_directories(folder);
    const std::string inFlight = ".incoming-0B5A6C3E-2D57-4C1E-8E4F-9A8F4C2B1D70";
    const fs::path path = folder / inFlight;
    const int writer = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::flock(writer, LOCK_EX), 0);
    ASSERT_EQ(::write(writer, "part", 4), 4);

    EXPECT_EQ(finish(store.strandedWrites()), (AssetStrandedWrites{0, 0}));
    EXPECT_EQ(finish(store.reclaimStrandedWrites()), (AssetStrandedWriteOutcome{{}, 0}));
    EXPECT_TRUE(fs::exists(path));

    ::close(writer);
    EXPECT_EQ(finish(store.strandedWrites()), (AssetStrandedWrites{1, 4}));
    EXPECT_EQ(finish(store.reclaimStrandedWrites()), (AssetStrandedWriteOutcome{{inFlight}, 4}));
    EXPECT_FALSE(fs::exists(path));
}

// A store writes through its own locked temporary: no temporary is left once it answers, and
// a sweep run right after finds nothing to take.
TEST_F(AssetStoreTest, StoreLeavesNoTemporaryBehind) {
    AssetStore other(folder, worker);
    for (int i = 0; i < 5; ++i) {
        finish(store.store(bytesOf("asset " + std::to_string(i))));
        finish(other.store(bytesOf("asset " + std::to_string(i))));
    }
    EXPECT_EQ(finish(other.reclaimStrandedWrites()), (AssetStrandedWriteOutcome{{}, 0}));
    EXPECT_EQ(finish(store.allHashes()).size(), 5u);
    EXPECT_EQ(ScratchFolder::namesIn(folder).size(), 5u);
}

// Real threads: a pool that runs jobs side by side, and a count of finished jobs the test waits
// for (bounded, so a fault fails rather than hangs) before the executor delivers the results.
class CountingWorker final : public platform::Worker {
public:
    explicit CountingWorker(std::size_t threads) : pool_(threads) {}
    void submit(std::function<void()> job) override {
        pool_.submit([this, job = std::move(job)] {
            job();
            std::lock_guard lock(mutex_);
            ++finished_;
            changed_.notify_all();
        });
    }
    bool waitFor(int jobs) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(30), [&] { return finished_ >= jobs; });
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int finished_ = 0;
    platform::WorkerPool pool_;
};

// Two stores on one folder write the same contents side by side while a third sweeps again and
// again: every write succeeds whole, and the sweeps never take one of them.
TEST_F(AssetStoreTest, SweepsRacingWritesOfOtherStoresNeverTakeThem) {
    CountingWorker pool(4);
    AssetStore first(folder, pool);
    AssetStore second(folder, pool);
    AssetStore sweeper(folder, pool);
    fs::create_directories(folder);
    constexpr int rounds = 40;
    std::vector<platform::Task<AssetWrite>> writes;
    std::vector<platform::Task<AssetStrandedWriteOutcome>> sweeps;
    std::vector<std::vector<std::uint8_t>> contents;
    for (int i = 0; i < rounds; ++i) {
        contents.push_back(std::vector<std::uint8_t>(20000 + i, static_cast<std::uint8_t>(i)));
        writes.push_back(first.store(contents.back()));
        sweeps.push_back(sweeper.reclaimStrandedWrites());
        writes.push_back(second.store(contents.back()));
    }
    ASSERT_TRUE(pool.waitFor(3 * rounds));
    executor.runUntilIdle();

    for (int i = 0; i < rounds; ++i) {
        SCOPED_TRACE(i);
        const AssetWrite a = writes[2 * i].result();
        const AssetWrite b = writes[2 * i + 1].result();
        EXPECT_EQ(a.hash, AssetStore::hash(contents[i]));
        EXPECT_EQ(b.hash, a.hash);
        // Exactly one of the two wrote the content.
        EXPECT_NE(a.wasAlreadyHeld, b.wasAlreadyHeld);
        EXPECT_EQ(platform::readFile(folder / a.hash), contents[i]);
        EXPECT_EQ(sweeps[i].result(), (AssetStrandedWriteOutcome{{}, 0}));
    }
    EXPECT_EQ(ScratchFolder::namesIn(folder).size(), static_cast<std::size_t>(rounds));
}

TEST(AssetStoreDirectory, DefaultIsTheOverrideExactlyOrAssetsInTheSupportFolder) {
    EXPECT_EQ(AssetStore::testOverrideDirectoryURL(), std::nullopt);
    EXPECT_EQ(AssetStore::defaultDirectory().filename(), "assets");
    AssetStore::setTestOverrideDirectoryURL(fs::path("/scratch/media"));
    EXPECT_EQ(AssetStore::defaultDirectory(), fs::path("/scratch/media"));
    AssetStore::setTestOverrideDirectoryURL(std::nullopt);
    EXPECT_EQ(AssetStore::defaultDirectory().filename(), "assets");
}

} // namespace
} // namespace vorlane
