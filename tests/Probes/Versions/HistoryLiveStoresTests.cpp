// The prior-store guard of the history checks beside the running bar, over real files: a
// configuration or a retained version rewritten in place, added or removed is seen, an absent
// store that stays absent is untouched; and how the checks print file comparisons and numbers.
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Probes/Versions/HistoryLiveStores.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

StoredBytes bytes(const std::string& text) {
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

TEST(StoredBytesUnchanged, AbsentReadsAgreeOnlyWithEachOther) {
    EXPECT_TRUE(storedBytesUnchanged(std::nullopt, std::nullopt));
    EXPECT_FALSE(storedBytesUnchanged(std::nullopt, bytes("")));
    EXPECT_FALSE(storedBytesUnchanged(bytes("{}"), std::nullopt));
    EXPECT_TRUE(storedBytesUnchanged(bytes("{}"), bytes("{}")));
    EXPECT_FALSE(storedBytesUnchanged(bytes("{\"a\":1}"), bytes("{\"a\":2}")));
}

TEST(DecimalText, WholeNumbersKeepTheirPoint) {
    EXPECT_EQ(decimalText(44), "44.0");
    EXPECT_EQ(decimalText(36.5), "36.5");
    EXPECT_EQ(decimalText(0), "0.0");
    EXPECT_EQ(optionalDecimalText(32.0), "Optional(32.0)");
    EXPECT_EQ(optionalDecimalText(std::nullopt), "nil");
}

void writeStoreText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

struct TouchCase {
    std::string name;
    // The stores as the check finds them, then what happens to them during the run.
    std::function<void(const std::filesystem::path& config, const std::filesystem::path& history)>
        before;
    std::function<void(const std::filesystem::path& config, const std::filesystem::path& history)>
        during;
    bool configurationUntouched = true;
    bool historyUntouched = true;
};

void PrintTo(const TouchCase& touch, std::ostream* out) {
    *out << touch.name;
}

const auto seeded = [](const std::filesystem::path& config, const std::filesystem::path& history) {
    writeStoreText(config, "{\"config\":1}");
    writeStoreText(history / "history-index.json", "{\"entries\":[]}");
    writeStoreText(history / "one.vorlanepreset", "version-one");
};
const auto nothing = [](const std::filesystem::path&, const std::filesystem::path&) {};

class PriorStoresTouched : public testing::TestWithParam<TouchCase> {};

TEST_P(PriorStoresTouched, AreSeenByContentNotByExistence) {
    const auto& touch = GetParam();
    vorlane::test_support::ScratchFolder folder("vorlane-prior-stores");
    const auto config = folder.path() / "config.vorlanepreset";
    const auto history = folder.path() / "History";
    touch.before(config, history);

    const auto savedConfig = ConfigStore::testOverrideURL();
    const auto savedHistory = HistoryStore::testOverrideDirectoryURL();
    ConfigStore::setTestOverrideURL(config);
    HistoryStore::setTestOverrideDirectoryURL(history);
    const auto prior = PriorHistoryStores::take();
    ConfigStore::setTestOverrideURL(savedConfig);
    HistoryStore::setTestOverrideDirectoryURL(savedHistory);

    touch.during(config, history);
    const auto reading = readPriorStoresAgain(prior);
    EXPECT_EQ(reading.configurationUntouched, touch.configurationUntouched);
    EXPECT_EQ(reading.historyUntouched(), touch.historyUntouched)
        << reading.historyChange.value_or("untouched");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PriorStoresTouched,
    testing::Values(
        TouchCase{"LeftAlone", seeded, nothing}, TouchCase{"AbsentStaysAbsent", nothing, nothing},
        // Same name, same size, other bytes: existence alone would call this untouched.
        TouchCase{"AVersionRewrittenInPlace", seeded,
                  [](const auto&, const auto& history) {
                      writeStoreText(history / "one.vorlanepreset", "version-two");
                  },
                  true, false},
        TouchCase{"AVersionAdded", seeded,
                  [](const auto&, const auto& history) {
                      writeStoreText(history / "two.vorlanepreset", "version-two");
                  },
                  true, false},
        TouchCase{"AVersionRemoved", seeded,
                  [](const auto&, const auto& history) {
                      std::filesystem::remove(history / "one.vorlanepreset");
                  },
                  true, false},
        TouchCase{"AHistoryFolderAppears", nothing,
                  [](const auto&, const auto& history) {
                      writeStoreText(history / "history-index.json", "{\"entries\":[]}");
                  },
                  true, false},
        TouchCase{"TheConfigurationRewritten", seeded,
                  [](const auto& config, const auto&) { writeStoreText(config, "{\"config\":2}"); },
                  false, true},
        TouchCase{"AConfigurationAppears", nothing,
                  [](const auto& config, const auto&) { writeStoreText(config, "{}"); }, false,
                  true}),
    [](const auto& info) { return info.param.name; });

// The store promises hold over both copies the checks guard, the stores the launch used and the
// user's own; a failure says which copy changed.
TEST(HistoryCombinedStoreChecksTest, EachPromiseHoldsOnlyOverBothCopies) {
    const std::vector<HistoryStoreCheck> held = {{"config", true, ""}, {"folder", true, ""}};
    struct Case {
        const char* what;
        std::vector<HistoryStoreCheck> launch;
        std::vector<HistoryStoreCheck> user;
        std::vector<bool> passes;
        std::vector<std::string> details;
    };
    const std::vector<Case> cases = {
        {"both held", held, held, {true, true}, {"", ""}},
        {"the launch's configuration changed",
         {{"config", false, ""}, {"folder", true, ""}},
         held,
         {false, true},
         {"launch", ""}},
        {"the user's folder changed",
         held,
         {{"config", true, ""}, {"folder", false, "added=a.vorlanepreset"}},
         {true, false},
         {"", "user: added=a.vorlanepreset"}},
        {"both folders changed",
         {{"config", true, ""}, {"folder", false, "appeared"}},
         {{"config", true, ""}, {"folder", false, "vanished"}},
         {true, false},
         {"", "launch: appeared; user: vanished"}},
    };
    for (const auto& c : cases) {
        const auto combined = historyCombinedStoreChecks(c.launch, c.user);
        ASSERT_EQ(combined.size(), 2U) << c.what;
        for (std::size_t index = 0; index < combined.size(); ++index) {
            EXPECT_EQ(combined[index].criterion, held[index].criterion) << c.what;
            EXPECT_EQ(combined[index].passed, c.passes[index]) << c.what;
            EXPECT_EQ(combined[index].detail, c.details[index]) << c.what;
        }
    }
}

} // namespace
} // namespace vorlane::probes
