// Speed of ordering a revealed folder: the folder source sorts every entry it read (at most its
// listing bound) on the main thread each time the folder is revealed, with names compared as a
// file manager compares them. A reveal must stay well inside a frame.
#include "Sources/Files/FolderEntrySort.h"
#include "Sources/Files/FolderSource.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

using namespace vorlane;

// Names like a downloads folder's: numbered copies, mixed case, a few accented letters.
std::vector<FolderEntryDescriptor> listing(std::size_t count) {
    static const char* const stems[] = {"Report", "photo", "Invoice", "\xC3\xA9t\xC3\xA9",
                                        "notes",  "Scan"};
    static const char* const kinds[] = {"PDF document", "JPEG image", "Text", "Folder"};
    std::vector<FolderEntryDescriptor> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        FolderEntryDescriptor entry;
        entry.path = "/home/ada/Downloads/" + std::string(stems[(i * 7) % 6]) + " " +
                     std::to_string((i * 7919) % count) + ".dat";
        entry.isDirectory = i % 9 == 0;
        entry.dateModified = platform::WallInstant(std::chrono::seconds((i * 104729) % 100000));
        entry.kind = kinds[(i * 5) % 4];
        entries.push_back(std::move(entry));
    }
    return entries;
}

void sortFolder(benchmark::State& state, FolderSortKey key) {
    const std::vector<FolderEntryDescriptor> entries =
        listing(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto sorted = FolderEntrySort::sorted(entries, key, FolderSortDirection::ascending);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FolderSortByName(benchmark::State& state) {
    sortFolder(state, FolderSortKey::name);
}
void BM_FolderSortByKind(benchmark::State& state) {
    sortFolder(state, FolderSortKey::kind);
}
void BM_FolderSortByDate(benchmark::State& state) {
    sortFolder(state, FolderSortKey::dateModified);
}

constexpr auto bound = static_cast<std::int64_t>(FolderSource::listingBound);
BENCHMARK(BM_FolderSortByName)->Arg(40)->Arg(bound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FolderSortByKind)->Arg(bound)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FolderSortByDate)->Arg(bound)->Unit(benchmark::kMicrosecond);

} // namespace
