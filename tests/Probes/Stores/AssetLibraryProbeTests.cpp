// The Library probe's own inputs and guard: its samples read as the four kinds the list names,
// the real-copy variant refuses any folder at or inside the support folder however it is
// written, and a row menu is written into a failure as the probe's texts give it.
#include "Probes/Stores/AssetLibraryProbe.h"

#include "Hosting/Stores/AssetStore.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <functional>

namespace vorlane::probes {
namespace {

namespace fs = std::filesystem;
using vorlane::test_support::ScratchFolder;

TEST(AssetLibraryProbe, EachSampleReadsAsTheKindItsRowMustName) {
    const struct {
        const std::vector<std::uint8_t>& bytes;
        std::string kind;
        std::size_t size;
    } cases[] = {
        {assetLibraryVideoSample(), "Video", 16},
        {assetLibraryImageSample(), "Image", 10},
        {assetLibraryHTMLSample(), "HTML Document", 43},
        {assetLibraryShaderSample(), "Shader", 56},
    };
    for (const auto& sample : cases) {
        EXPECT_EQ(inspection::libraryKindLabel(sample.bytes), sample.kind);
        EXPECT_EQ(sample.bytes.size(), sample.size) << sample.kind;
    }
    // Four distinct samples give four distinct rows.
    EXPECT_NE(AssetStore::hash(assetLibraryHTMLSample()),
              AssetStore::hash(assetLibraryShaderSample()));
}

TEST(AssetLibraryProbe, TheRealCopyGuardRefusesTheSupportFolderAndAnythingInsideIt) {
    ScratchFolder scratch{"vorlane-test-real-copy"};
    const fs::path support = scratch.path() / "share" / "Vorlane";
    fs::create_directories(support / "assets");
    fs::create_directories(scratch.path() / "copies" / "assets");
    fs::create_directories(scratch.path() / "share" / "Vorlane2" / "assets");
    fs::create_symlink(support / "assets", scratch.path() / "link-to-assets");
    const std::vector<fs::path> guarded{support};
    const struct {
        fs::path folder;
        bool refused;
    } cases[] = {
        {support, true},
        {support / "assets", true},
        {support / "assets" / "not-made-yet", true},
        {fs::path(support.string() + "/"), true},
        {scratch.path() / "copies" / ".." / "share" / "Vorlane" / "assets", true},
        {scratch.path() / "link-to-assets", true},
        {scratch.path() / "copies" / "assets", false},
        // A name that merely begins like the support folder is another folder.
        {scratch.path() / "share" / "Vorlane2" / "assets", false},
        {scratch.path() / "share", false},
        {fs::path(), true},
    };
    for (const auto& entry : cases) {
        EXPECT_EQ(realCopyFolderRefused(entry.folder, guarded), entry.refused) << entry.folder;
    }
    EXPECT_FALSE(realCopyFolderRefused(support, {}));
}

TEST(AssetLibraryProbe, RowMenusAreWrittenAsTheFailureTextsGiveThem) {
    EXPECT_EQ(menuTitlesText({}), "[]");
    EXPECT_EQ(menuTitlesText({"A", "B"}), "[\"A\", \"B\"]");
    EXPECT_EQ(menuEntriesText({{"Remove\u2026", true}}), "[(\"Remove\u2026\", true)]");
    EXPECT_EQ(menuEntriesText({{"A", false}, {"B", true}}), "[(\"A\", false), (\"B\", true)]");
}

} // namespace
} // namespace vorlane::probes
