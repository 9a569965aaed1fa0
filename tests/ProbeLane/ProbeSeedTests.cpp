// The fixture stores every probe run is seeded with, read back through the program's own
// stores: a probe can only rely on what they really hold.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/BookmarkFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;

const fs::path seed = VORLANE_PROBE_SEED;
const fs::path store = seed / "store";

std::string textOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

ConfigSnapshot seededConfig(const fs::path& file) {
    const auto bytes = ConfigStore::read(file);
    EXPECT_TRUE(bytes) << file;
    return bytes ? PresetEnvelopeIO::decodeEnvelope(*bytes).envelope.config : ConfigSnapshot{};
}

TEST(ProbeSeed, TheConfigurationIsABottomBarWithItsLayoutValuesAndNoLauncherBeforeTheWindows) {
    const auto config = seededConfig(store / "config.vorlanepreset");
    EXPECT_EQ(config.chrome.orientation, Orientation::horizontal);
    EXPECT_EQ(config.chrome.crossSide, CrossSide::end);
    const auto& bag = config.layoutManager.settings;
    EXPECT_EQ(SectionOrderStorage::version(bag), 1);
    const auto order = SectionOrderStorage::order(bag);
    ASSERT_TRUE(order);
    const auto windows = std::ranges::find(*order, "primary");
    const auto launchers = std::ranges::find(*order, "launchers");
    ASSERT_NE(windows, order->end());
    EXPECT_TRUE(launchers == order->end() || windows < launchers);
    const auto& sources = config.sources;
    const auto windowSource =
        std::ranges::find(sources, builtin::windowSource, &SourceSelection::id);
    const auto launcherSource =
        std::ranges::find(sources, builtin::launcherSource, &SourceSelection::id);
    ASSERT_NE(windowSource, sources.end());
    EXPECT_TRUE(launcherSource == sources.end() || windowSource < launcherSource);
    // The chrome values are written out, not left to whatever this build's defaults are.
    const auto raw = textOf(store / "config.vorlanepreset");
    for (const char* key : {"\"itemSize\"", "\"crossSide\"", "\"material\"", "\"autoHide\""}) {
        EXPECT_NE(raw.find(key), std::string::npos) << key;
    }
}

TEST(ProbeSeed, TheStateHoldsOneTwoMemberGroupAndTheVariantNone) {
    BarStateStore states(StoreDamageLedger::shared());
    const auto state = states.load(store / "state.json");
    ASSERT_EQ(state.groups.size(), 1u);
    EXPECT_EQ(state.groups.front().memberIdentities.size(), 2u);
    EXPECT_TRUE(states.load(seed / "variants/without-groups/state.json").groups.empty());
}

TEST(ProbeSeed, TheHistoryHoldsTwoVersionsWhoseFilesAreThere) {
    const HistoryStore history(store / "History");
    const auto index = history.loadIndex();
    ASSERT_EQ(index.entries.size(), 2u);
    for (const auto& entry : index.entries) {
        EXPECT_TRUE(fs::is_regular_file(store / "History" / entry.filename)) << entry.filename;
    }
}

TEST(ProbeSeed, TheAssetIsKeptUnderItsOwnDigest) {
    std::vector<fs::path> assets;
    for (const auto& entry : fs::directory_iterator(store / "assets")) {
        assets.push_back(entry.path());
    }
    ASSERT_EQ(assets.size(), 1u);
    const auto bytes = textOf(assets.front());
    EXPECT_EQ(platform::sha256Hex(std::string_view(bytes)), assets.front().filename().string());
}

TEST(ProbeSeed, TheRecentsFileNamesTheSeededDocument) {
    const auto uses = platform::readBookmarkUses(textOf(store / "xdg-data/recently-used.xbel"));
    ASSERT_TRUE(uses);
    ASSERT_EQ(uses->size(), 1u);
    EXPECT_EQ(uses->front().uri, "file://@STORE@/documents/notes.txt");
    EXPECT_TRUE(fs::is_regular_file(store / "documents/notes.txt"));
}

TEST(ProbeSeed, TheRecentItemsVariantKeepsTheEditorsDocumentsOneOnDiskAndOneGone) {
    const auto text = textOf(seed / "variants/recent-items/xdg-data/recently-used.xbel");
    const auto uses = platform::readBookmarkUses(text);
    ASSERT_TRUE(uses);
    std::vector<std::string> editors;
    for (const auto& use : *uses) {
        if (use.application == "app.vorlane.fixture.editor") {
            editors.push_back(use.uri);
        }
    }
    EXPECT_EQ(editors, (std::vector<std::string>{"file://@STORE@/documents/notes.txt",
                                                 "file://@STORE@/documents/gone.txt"}));
    EXPECT_TRUE(fs::is_regular_file(store / "documents/notes.txt"));
    EXPECT_FALSE(fs::exists(store / "documents/gone.txt"));
    EXPECT_FALSE(fs::exists(seed / "variants/recent-items/documents/gone.txt"));
    // The editor is the latest use of all: the application the recent applications probe shows
    // as already on its bar.
    const auto latest = std::max_element(
        uses->begin(), uses->end(), [](const auto& a, const auto& b) { return a.when < b.when; });
    EXPECT_EQ(latest->application, "app.vorlane.fixture.editor");
    EXPECT_FALSE(platform::readBookmarkUses(
        textOf(seed / "variants/malformed-recents/xdg-data/recently-used.xbel")));
}

TEST(ProbeSeed, TheUsersOwnConfigurationDiffersFromTheFixtures) {
    const auto users = seededConfig(seed / "user/.local/share/Vorlane/config.vorlanepreset");
    EXPECT_NE(users, seededConfig(store / "config.vorlanepreset"));
}

} // namespace
} // namespace vorlane
