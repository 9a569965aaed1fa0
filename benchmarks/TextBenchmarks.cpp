// Speed of ordering a folder's worth of file names the way the file manager shows them.
#include "Platform/Text/UnicodeText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> folderNames() {
    // Mixed case, trailing spaces and letters outside ASCII keep the comparison from being a plain
    // ASCII one.
    const std::vector<std::string> stems{"Report", "photo",          "IMG_",     "Caf\u00e9 menu ",
                                         "notes",  "\u00c9t\u00e9 ", "Invoice-", "track ",
                                         "Scan",   "\u65e5\u8a18"};
    const std::vector<std::string> extensions{".pdf", ".png", ".txt", ".jpeg", ""};
    std::vector<std::string> names;
    names.reserve(1000);
    // A fixed, scrambled sequence so every run sorts the same input.
    unsigned state = 12345;
    for (int i = 0; i < 1000; ++i) {
        // Unsigned arithmetic wraps by definition, so the sequence is repeatable. The shift below
        // drops the low bits, which repeat soonest in such a generator.
        state = state * 1103515245u + 12345u;
        const unsigned pick = state >> 8;
        // Dividing by 7 keeps the stem from fixing the extension, as pick % 5 follows from pick %
        // 10. A pick of 23 gives "Café menu 23.jpeg".
        names.push_back(stems[pick % stems.size()] + std::to_string(pick % 997) +
                        extensions[(pick / 7) % extensions.size()]);
    }
    return names;
}

void BM_NaturalSortThousandNames(benchmark::State& state) {
    const std::vector<std::string> names = folderNames();
    for (auto _ : state) {
        // Copied inside the timing, so each sort starts from the scrambled order.
        std::vector<std::string> sorted = names;
        std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return vorlane::platform::naturalLess(a, b);
        });
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_NaturalSortThousandNames);

} // namespace
