/*
 * Adopts a page written to a scratch folder through MediaPick::adoptPickedMedia, over the settings
 * fixture's coordinator and ports. Adopting pins the material made from the outcome's hash and
 * records an undo step; turn() comes before each result is read. One test undoes that step, the
 * other adopts with no bar host.
 */
#include "Vorlane/Wiring/MediaPickSettings.h"

#include "Platform/Scheduling/Worker.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>

namespace vorlane {
namespace {

class MediaPickSettingsTest : public test_support::SettingsCoordinatorFixture {
protected:
    std::shared_ptr<SettingsMediaPickBar> makeBar() {
        // The lambda reads ports->pinned when it is called, not when the bar is made, so the
        // restore holds whatever is pinned at that moment.
        return std::make_shared<SettingsMediaPickBar>(coordinator, ports, ports, [this] {
            return std::optional(BarLookRestore{{}, ports->pinned});
        });
    }
    std::string writePage(const std::string& text) {
        const auto path = scratch.path() / "page.html";
        // The unnamed stream dies at the end of this statement, which flushes and closes the file
        // before its path is handed out.
        std::ofstream(path) << text;
        return path.string();
    }

    platform::InlineWorker worker;
    test_support::ScratchFolder scratch;
    std::shared_ptr<AssetStore> store =
        std::make_shared<AssetStore>(scratch.path() / "assets", worker);
};

TEST_F(MediaPickSettingsTest, UndoingTheAdoptionRestoresTheBackgroundBefore) {
    const auto before = BarMaterial::solid({0.2, 0.4, 0.6, 1});
    ports->pinned = before;
    const auto bar = makeBar();

    auto adoption =
        MediaPick::adoptPickedMedia(writePage("<!doctype html>mine"), store, worker, bar);
    turn();
    ASSERT_TRUE(adoption.isReady());
    const BarMediaPickOutcome outcome = adoption.result();
    ASSERT_EQ(outcome.kind, BarMediaPickOutcome::Kind::adopted);
    EXPECT_EQ(ports->pinned, MediaPick::adoptedMaterial(outcome.hash));
    EXPECT_EQ(ports->count("save"), 1u);
    EXPECT_EQ(coordinator->stepPresentation().stepBackName, "the media you chose");

    coordinator->undo();
    turn();
    ASSERT_FALSE(ports->restored.empty());
    ASSERT_TRUE(ports->restored.back().look);
    EXPECT_EQ(ports->restored.back().look->pinnedMaterial, before);
}

TEST_F(MediaPickSettingsTest, WithTheBarGoneNothingIsPinnedOrRecorded) {
    // The weak host is empty while the coordinator and ports stay live, so the absent bar alone
    // stops the pin.
    const auto bar = std::make_shared<SettingsMediaPickBar>(
        coordinator, std::weak_ptr<SettingsBarHost>{}, ports, [this] {
            return std::optional(BarLookRestore{{}, ports->pinned});
        });
    auto adoption = MediaPick::adoptPickedMedia(writePage("<!doctype html>x"), store, worker, bar);
    turn();
    ASSERT_TRUE(adoption.isReady());
    EXPECT_FALSE(ports->pinned);
    EXPECT_FALSE(coordinator->undoStack().canUndo());
}

} // namespace
} // namespace vorlane
