#include "Vorlane/Background/AssetLibrary.h"

#include "Platform/Scheduling/Worker.h"
#include "Vorlane/SettingsWindow/GeneralPageControls.h"
#include "tests/Support/Bytes.h"
#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/ScratchFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace fs = std::filesystem;
using test_support::ScratchFolder;
using ::testing::ElementsAre;

using test_support::bytesOf;

TEST(AssetLibraryRowTest, ARowShowsTheKindTheSizeAndThePin) {
    struct Case {
        AssetLibraryEntry entry;
        SettingsListRow row;
    };
    const std::vector<Case> cases = {
        {{"h1", "Video", 1500000, true},
         {"h1", "Video", {{"Pinned", SettingsListTagTone::good}}, "1.5 MB", false, false}},
        {{"h2", "Image", 2048, false}, {"h2", "Image", {}, "2 KB", false, false}},
        {{"h3", "Shader", 1, false}, {"h3", "Shader", {}, "1 byte", false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.hash);
        EXPECT_EQ(AssetLibraryText::listRow(c.entry), c.row);
    }
}

TEST(AssetLibraryRowTest, ByteCountsAreWrittenAsFileSizes) {
    const std::vector<std::pair<std::int64_t, std::string>> cases = {
        {-5, "0 bytes"},     {0, "0 bytes"},         {1, "1 byte"},
        {999, "999 bytes"},  {1000, "1 KB"},         {2048, "2 KB"},
        {999499, "999 KB"},  {999500, "1.0 MB"},     {1500000, "1.5 MB"},
        {2400000, "2.4 MB"}, {2400000000, "2.4 GB"}, {5000000000000000, "5000.0 TB"},
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(fileByteCountText(bytes), text);
    }
}

TEST(AssetLibraryRowTest, TheSweepLineCountsFilesAndSaysWhatHappened) {
    using GeneralPageControls::AssetSweepText::statusLine;
    const std::vector<std::pair<AssetSweepStatus, std::string>> cases = {
        {AssetSweepStatus::reclaimable(1, 2048),
         "1 file (2 KB) left over from an interrupted download can be removed."},
        {AssetSweepStatus::reclaimable(3, 2048),
         "3 files (2 KB) left over from an interrupted download can be removed."},
        {AssetSweepStatus::reclaimed(0, 0),
         "0 files (0 bytes) left over from an interrupted download removed."},
        {AssetSweepStatus::reclaimed(2, 1500000),
         "2 files (1.5 MB) left over from an interrupted download removed."},
        {AssetSweepStatus::nothingToReclaim(), "Nothing to reclaim."},
    };
    for (const auto& [status, line] : cases) {
        SCOPED_TRACE(line);
        EXPECT_EQ(statusLine(status), line);
    }
}

TEST(AssetLibraryRowTest, TheAutomaticSweepLogsItsCaseWithItsValues) {
    EXPECT_EQ(automaticSweepLogLine(AssetSweepStatus::reclaimed(2, 4096)),
              "automatic asset sweep ran: reclaimed(count: 2, byteCount: 4096)");
    EXPECT_EQ(automaticSweepLogLine(AssetSweepStatus::nothingToReclaim()),
              "automatic asset sweep ran: nothingToReclaim");
}

TEST(AssetLibraryRowTest, KindsAreToldFromTheBytes) {
    const std::vector<std::pair<std::optional<std::string>, std::string>> cases = {
        {std::nullopt, "Image"},
        {std::string("\x89PNG\r\n\x1a\n", 8), "Image"},
        {std::string("\x1A\x45\xDF\xA3", 4) + std::string(16, '\0'), "Video"},
        {"<svg xmlns=\"http://www.w3.org/2000/svg\"/>", "Vector Image"},
        {"<!doctype html><html></html>", "HTML Document"},
        {"precision mediump float;\nvoid main() { gl_FragColor = vec4(1.0); }\n", "Shader"},
        {"plain words", "Image"},
    };
    for (const auto& [text, label] : cases) {
        SCOPED_TRACE(label);
        const auto bytes = text ? std::optional(bytesOf(*text)) : std::nullopt;
        EXPECT_EQ(assetKindLabel(bytes), label);
    }
}

TEST(AssetLibraryRowTest, OnlyAStoredImageIsTheCurrentMedia) {
    const CodableColor grey{0.5, 0.5, 0.5, 1};
    const std::string hash(64, 'c');
    EXPECT_EQ(currentMediaAssetHash(std::nullopt), std::nullopt);
    EXPECT_EQ(currentMediaAssetHash(BarMaterial::solid(grey)), std::nullopt);
    EXPECT_EQ(currentMediaAssetHash(BarMaterial::material("frosted", grey)), std::nullopt);
    EXPECT_EQ(currentMediaAssetHash(
                  BarMaterial::image(ImageRef::asset("wallpaper"), MediaFill::fill, grey)),
              std::nullopt);
    EXPECT_EQ(
        currentMediaAssetHash(BarMaterial::image(ImageRef::file(hash), MediaFill::tile, grey)),
        hash);
}

TEST(AssetSweepPreferenceTest, OnlyAStoredBoolTurnsItOn) {
    const auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    AssetSweepAutomaticPreference preference(defaults);
    EXPECT_FALSE(preference.isEnabled());
    defaults->set(AssetSweepAutomaticPreference::key, std::string("true"));
    EXPECT_FALSE(preference.isEnabled());
    preference.setEnabled(true);
    EXPECT_TRUE(preference.isEnabled());
    EXPECT_EQ(defaults->boolean("vorlane.storage.reclaimUnusedMediaAutomatically"), true);
    preference.setEnabled(false);
    EXPECT_FALSE(preference.isEnabled());
}

class AssetLibraryTest : public test_support::ExecutorFixture {
protected:
    std::string put(const std::string& text) { return finish(store->store(bytesOf(text))).hash; }
    void leaveStranded(const std::string& uuid, std::size_t bytes) {
        fs::create_directories(folder);
        std::ofstream(folder / (".incoming-" + uuid)) << std::string(bytes, 'x');
    }
    void sweep(AssetLibrary& library) {
        platform::Task<void> task = library.runAutomaticSweep();
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
    }
    std::shared_ptr<AssetLibrary> makeLibrary() {
        AssetLibrary::Parts parts;
        parts.store = store;
        parts.executor = &executor;
        parts.pinnedMaterial = [this] { return pinned; };
        parts.defaults = defaults;
        return AssetLibrary::create(std::move(parts));
    }
    static std::vector<std::string> idsOf(const std::vector<SettingsListRow>& rows) {
        std::vector<std::string> ids;
        for (const auto& row : rows) {
            ids.push_back(row.id);
        }
        return ids;
    }

    platform::InlineWorker worker;
    ScratchFolder scratch;
    fs::path folder = scratch.path() / "assets";
    std::shared_ptr<AssetStore> store = std::make_shared<AssetStore>(folder, worker);
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::optional<BarMaterial> pinned;
};

TEST_F(AssetLibraryTest, RowsFollowTheHashesAndPinTheBackground) {
    const std::string page = put("<!doctype html><html></html>");
    const std::string words = put("plain words");
    const std::string shader = put("void main() { gl_FragColor = vec4(1.0); }\n");
    std::vector<std::string> sorted = {page, words, shader};
    std::sort(sorted.begin(), sorted.end());

    const auto rows = finish(AssetLibrary::readRows(store, shader));
    EXPECT_EQ(idsOf(rows), sorted);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(row.tags.empty(), row.id != shader);
        EXPECT_EQ(row.title, row.id == page     ? "HTML Document"
                             : row.id == shader ? "Shader"
                                                : "Image");
    }
    EXPECT_TRUE(
        finish(AssetLibrary::readRows(std::make_shared<AssetStore>(scratch.path() / "none", worker),
                                      std::nullopt))
            .empty());
}

platform::Task<bool> readAgain(std::shared_ptr<AssetLibrary> library) {
    co_await library->readAgain();
    co_return true;
}

TEST_F(AssetLibraryTest, ReadingAgainEndsWithTheStoresRowsAndTheCurrentPin) {
    const auto library = makeLibrary();
    const std::string first = put("<!doctype html>first");
    pinned =
        BarMaterial::image(ImageRef::file(first), MediaFill::fill, BarMaterial::defaultFallback);
    // Nothing read yet: the kept rows are empty until a read lands.
    EXPECT_TRUE(library->rows().empty());
    finish(readAgain(library));
    ASSERT_THAT(idsOf(library->rows()), ElementsAre(first));
    EXPECT_EQ(library->rows().front().tags.size(), 1u);

    // A file stored behind the library's back, and the pin moved to it.
    const std::string second = put("<!doctype html>second");
    pinned =
        BarMaterial::image(ImageRef::file(second), MediaFill::fill, BarMaterial::defaultFallback);
    finish(readAgain(library));
    ASSERT_EQ(library->rows().size(), 2u);
    for (const auto& row : library->rows()) {
        EXPECT_EQ(row.tags.empty(), row.id != second) << row.id;
    }
}

TEST_F(AssetLibraryTest, TheLibraryRemovesAnythingButTheBackground) {
    const std::string kept = put("<!doctype html>kept");
    const std::string other = put("<!doctype html>other");
    pinned =
        BarMaterial::image(ImageRef::file(kept), MediaFill::fill, BarMaterial::defaultFallback);
    const auto library = makeLibrary();
    int changes = 0;
    library->onRowsChange = [&] { ++changes; };
    library->refresh();
    executor.runUntilIdle();
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(library->rows().size(), 2u);

    library->deleteAsset(kept);
    executor.runUntilIdle();
    EXPECT_EQ(finish(store->allHashes()), (std::set<std::string>{kept, other}));

    library->deleteAsset(other);
    executor.runUntilIdle();
    EXPECT_EQ(finish(store->allHashes()), (std::set<std::string>{kept}));
    EXPECT_THAT(idsOf(library->rows()), ElementsAre(kept));
    EXPECT_EQ(changes, 2);

    // Another background chosen: the old one loses its pin.
    pinned = BarMaterial::solid({0, 0, 0, 1});
    library->refresh();
    executor.runUntilIdle();
    ASSERT_EQ(library->rows().size(), 1u);
    EXPECT_TRUE(library->rows().front().tags.empty());
}

TEST_F(AssetLibraryTest, ReclaimingByHandRemovesTheLeftoversOnly) {
    const std::string stored = put("<!doctype html>stored");
    leaveStranded("3F2504E0-4F89-41D3-9A0C-0305E82C3301", 1000);
    leaveStranded("0B5A6C3E-2D57-4C1E-8E4F-9A8F4C2B1D70", 500);
    const auto library = makeLibrary();
    library->refresh();
    executor.runUntilIdle();
    EXPECT_EQ(library->sweepStatus(), AssetSweepStatus::reclaimable(2, 1500));

    std::vector<AssetSweepStatus> told;
    library->reclaimUnusedMedia([&](AssetSweepStatus status) { told.push_back(status); });
    executor.runUntilIdle();
    EXPECT_THAT(told, ElementsAre(AssetSweepStatus::reclaimed(2, 1500)));
    EXPECT_THAT(ScratchFolder::namesIn(folder), ElementsAre(stored));

    library->reclaimUnusedMedia([&](AssetSweepStatus status) { told.push_back(status); });
    executor.runUntilIdle();
    EXPECT_EQ(told.back(), AssetSweepStatus::nothingToReclaim());
}

TEST_F(AssetLibraryTest, TheAutomaticSweepRunsOnlyWhenTurnedOn) {
    const std::string stored = put("<!doctype html>stored");
    pinned =
        BarMaterial::image(ImageRef::file(stored), MediaFill::fill, BarMaterial::defaultFallback);
    leaveStranded("3F2504E0-4F89-41D3-9A0C-0305E82C3301", 10);
    leaveStranded("0B5A6C3E-2D57-4C1E-8E4F-9A8F4C2B1D70", 20);
    const auto library = makeLibrary();

    sweep(*library);
    EXPECT_EQ(ScratchFolder::namesIn(folder).size(), 3u);

    defaults->set(AssetSweepAutomaticPreference::key, std::string("yes"));
    sweep(*library);
    EXPECT_EQ(ScratchFolder::namesIn(folder).size(), 3u);

    library->automaticPreference().setEnabled(true);
    sweep(*library);
    EXPECT_THAT(ScratchFolder::namesIn(folder), ElementsAre(stored));
}

} // namespace
} // namespace vorlane
