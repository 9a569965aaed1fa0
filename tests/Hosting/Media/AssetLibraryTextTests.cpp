#include "Hosting/Media/AssetLibraryText.h"

#include "Engine/Configuration/SettingsRow.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

TEST(AssetLibraryTextTest, TheLibrarySectionDeclaresItsOneList) {
    const SettingsSection section = AssetLibraryText::librarySection();
    EXPECT_EQ(section.title, "Library");
    ASSERT_EQ(section.rows.size(), 1u);
    SettingsList expected;
    expected.key = "assetLibraryList";
    expected.label = "Library";
    expected.keywords = {"library", "media", "files", "installed", "asset"};
    expected.caption = "Every media file Vorlane holds, whatever kind it is.";
    expected.rowMenuLabel = "More actions";
    expected.emptyState = SettingsListEmptyState{"Nothing installed yet.", std::nullopt};
    EXPECT_EQ(section.rows.front(), SettingsRow::list(expected));
}

} // namespace
} // namespace vorlane
