// What a self-check reads of the step header besides the step back: what a step forward reaches,
// whether each button takes a click, whether the window shows, and the header's picture.
#include "Probes/Support/SettingsStepHeaderReadings.h"

#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QImage>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

class StepHeaderForwardReadingsTest : public test_support::GuiTestSuite {};

SettingsStepActions showing(SettingsStepPresentation presentation,
                            HistoryStepPresentation history) {
    auto actions = SettingsStepActions::inert();
    actions.presentationRead = [presentation] { return presentation; };
    actions.historyStatusRead = [history] { return history; };
    return actions;
}

TEST_F(StepHeaderForwardReadingsTest, TheStepForwardTargetAndBothButtonsFollowWhatIsShown) {
    SettingsStepPresentation backOnly;
    backOnly.canStepBack = true;
    backOnly.stepBackName = "the group you made";
    SettingsStepPresentation forwardOnly;
    forwardOnly.canStepForward = true;
    forwardOnly.stepForwardName = "the group you made";
    HistoryStepPresentation laterVersion;
    laterVersion.canStepForward = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        std::string forwardTarget;
        bool backEnabled;
        bool forwardEnabled;
    } cases[] = {
        {backOnly, {}, "Nothing to redo \u00B7 No shortcut assigned", true, false},
        {forwardOnly, {}, "Redoes the group you made \u00B7 No shortcut assigned", false, true},
        {{}, laterVersion, "the next retained version", false, true},
        {forwardOnly, laterVersion, "Redoes the group you made \u00B7 No shortcut assigned", false,
         true},
        {{}, {}, "Nothing to redo \u00B7 No shortcut assigned", false, false},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(SettingsStepHeaderReadings::stepForwardTarget(header), c.forwardTarget);
        EXPECT_EQ(SettingsStepHeaderReadings::readStepButton(header.stepBackButton()).enabled,
                  c.backEnabled);
        EXPECT_EQ(SettingsStepHeaderReadings::readStepButton(header.stepForwardButton()).enabled,
                  c.forwardEnabled);
    }
}

TEST_F(StepHeaderForwardReadingsTest, TheHeaderDrawsAsAPictureOfItsFittingSize) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    const auto png = SettingsStepHeaderReadings::headerImagePNG(header);
    ASSERT_TRUE(png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
    EXPECT_EQ(image.size() / image.devicePixelRatio(), header.view().sizeHint());
    EXPECT_GT(image.width(), 0);
}

TEST_F(StepHeaderForwardReadingsTest, AWindowIsShownOnlyBetweenShowingAndOrderingOut) {
    auto registry = std::make_shared<DeclaredSettingsPaneRegistry>();
    const auto pages = test_support::generalHostPageOnly([] {
        return std::vector<OwnedSettingsSection>{
            {"app.vorlane.host",
             SettingsSection{"Startup", {settings_test::toggle("Launch", "launch")}}}};
    });
    auto model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                           std::vector<std::string>{}, pages,
                                                           SettingsHostModel::SettingValue{});
    test_support::MemorySettings settings;
    auto controller = SettingsSidebarController::make(
        model, SettingsPageAccess{settings.reader(), settings.writer()});
    EXPECT_FALSE(SettingsStepHeaderReadings::isShown(*controller));
    controller->window().show();
    EXPECT_TRUE(SettingsStepHeaderReadings::isShown(*controller));
    SettingsStepHeaderReadings::orderOut(*controller);
    EXPECT_FALSE(SettingsStepHeaderReadings::isShown(*controller));
}

} // namespace
} // namespace vorlane
