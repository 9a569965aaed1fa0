// The entropy tables of compressed blocks: normalizing counts and the states they decode.
#include "Platform/Archive/FseTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <vector>

namespace {

using vorlane::platform::FseTable;

TEST(FseTable, NormalizesCountsToTheExactStateCount) {
    struct Case {
        std::vector<std::uint32_t> counts;
        std::uint32_t states;
    };
    std::vector<std::uint32_t> skewed(256, 1);
    skewed[7] = 1'000'000;
    std::vector<std::uint32_t> flat(256, 5);
    std::vector<std::uint32_t> pair(20, 0);
    pair[3] = 1;
    pair[19] = 99'999;
    const Case cases[] = {{skewed, 1024},
                          {flat, 1024},
                          {pair, 64},
                          {{0, 0, 9}, 64},
                          {std::vector<std::uint32_t>(64, 1), 64}};
    for (const Case& c : cases) {
        const auto f = FseTable::normalize(c.counts, c.states);
        ASSERT_EQ(f.size(), c.counts.size());
        EXPECT_EQ(std::accumulate(f.begin(), f.end(), 0u), c.states);
        for (std::size_t i = 0; i < f.size(); ++i) {
            EXPECT_EQ(c.counts[i] == 0, f[i] == 0) << "symbol " << i;
        }
        // Every state decodes to a symbol, and encoding any symbol from any state lands on a
        // state of that symbol whose bits lead back.
        const FseTable table(f, c.states);
        for (std::uint32_t symbol = 0; symbol < f.size(); ++symbol) {
            if (f[symbol] == 0) {
                continue;
            }
            for (std::uint32_t after = 0; after < c.states; ++after) {
                const auto step = table.encode(after, symbol);
                const auto& e = table.entry(step.state);
                ASSERT_EQ(e.symbol, symbol);
                ASSERT_EQ(e.bitCount, step.bitCount);
                ASSERT_EQ(e.nextBase + step.bits, after);
            }
        }
    }
    EXPECT_EQ(FseTable::normalize(std::vector<std::uint32_t>(20, 0), 64),
              std::vector<std::uint16_t>(20, 0));
}

} // namespace
