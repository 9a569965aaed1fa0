// An index past the size the stores read is refused from its size, said once in the log, and
// the versions are listed from their own files as for any unreadable index.
#include "Hosting/History/HistorySnapshotFilename.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/StoreFileBound.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Hosting/History/HistoryTestSupport.h"
#include "tests/Hosting/Stores/StoreTestSupport.h"
#include "tests/Support/CapturedDebugLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

TEST(HistoryIndexRefusal, AnIndexPastTheCapIsToldOnceAndTheVersionsComeFromTheirFiles) {
    test_support::ScratchFolder scratch;
    const fs::path folder = scratch.path() / "History";
    fs::create_directories(folder);
    const std::string snapshot = HistorySnapshotFilename::make(
        test_support::utc(2026, 3, 1, 10, 0, 0), 1, HistoryEntryKind::automatic,
        "AAAAAAAA-0000-4000-8000-000000000000");
    platform::writeFileAtomically(folder / snapshot,
                                  test_support::envelopeBytes(test_support::historyConfig(1)));
    // A sparse file of 5 MB: its size alone refuses it.
    const fs::path index = folder / HistoryStore::indexFileName;
    { std::ofstream create(index); }
    const auto size = std::uint64_t{5} * 1000 * 1000;
    ASSERT_GT(size, StoreFileBound::maximumBytes);
    fs::resize_file(index, size);

    test_support::CapturedDebugLog log;
    HistoryStore store{folder};
    for (int load = 0; load < 3; ++load) {
        const HistoryIndex loaded = store.loadIndex();
        ASSERT_EQ(loaded.entries.size(), 1u);
        EXPECT_EQ(loaded.entries[0].filename, snapshot);
        // Loading rebuilds and writes the index again: make it large once more.
        fs::resize_file(index, size);
    }
    const std::string line = "history index " + index.string() +
                             " passed over: " + std::to_string(size) + " bytes, more than the " +
                             std::to_string(StoreFileBound::maximumBytes) + " read";
    EXPECT_EQ(std::count_if(
                  log.lines.begin(), log.lines.end(),
                  [&](const std::string& told) { return told.find(line) != std::string::npos; }),
              1)
        << (log.lines.empty() ? "nothing logged" : log.lines.back());
}

} // namespace
} // namespace vorlane
