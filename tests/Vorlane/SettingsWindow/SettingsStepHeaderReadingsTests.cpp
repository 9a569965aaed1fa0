// What a check reads of the step header: what a step back and a step forward reach, the name a
// screen reader speaks for the way back, whether each button takes a click, the header's
// picture, and whether its window shows until it is put away.
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"

#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QImage>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace Header = SettingsStepHeaderPairReadings;

class StepHeaderReadingsTest : public test_support::GuiTestSuite {};

SettingsStepActions showing(SettingsStepPresentation presentation,
                            HistoryStepPresentation history) {
    auto actions = SettingsStepActions::inert();
    actions.presentationRead = [presentation] { return presentation; };
    actions.historyStatusRead = [history] { return history; };
    return actions;
}

std::shared_ptr<SettingsSidebarController>
windowOverOnePage(test_support::MemorySettings& settings) {
    auto registry = std::make_shared<DeclaredSettingsPaneRegistry>();
    const auto pages = test_support::generalHostPageOnly([] {
        return std::vector<OwnedSettingsSection>{
            {"app.vorlane.host",
             SettingsSection{"Startup", {settings_test::toggle("Launch", "launch")}}}};
    });
    auto model = std::make_shared<const SettingsHostModel>(registry, std::vector<std::string>{},
                                                           std::vector<std::string>{}, pages,
                                                           SettingsHostModel::SettingValue{});
    return SettingsSidebarController::make(
        model, SettingsPageAccess{settings.reader(), settings.writer()});
}

TEST_F(StepHeaderReadingsTest, TheStepBackTargetNamesWhatAStepBackReaches) {
    SettingsStepPresentation named;
    named.canStepBack = true;
    named.stepBackName = "Dock size";
    HistoryStepPresentation versions;
    versions.canStepBack = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        std::string target;
    } cases[] = {
        {{}, {}, "Nothing to undo \u00B7 No shortcut assigned"},
        {named, {}, "Undoes Dock size \u00B7 No shortcut assigned"},
        {named, versions, "Undoes Dock size \u00B7 No shortcut assigned"},
        {{}, versions, "the previous retained version"},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(Header::stepBackTarget(header), c.target);
        EXPECT_EQ(Header::stepBackSpokenName(header),
                  c.presentation.canStepBack || !c.history.canStepBack
                      ? c.presentation.stepBackAccessibilityLabel()
                      : SettingsStepHeaderControls::previousVersionLabel);
    }
}

TEST_F(StepHeaderReadingsTest, AStepBackButtonWithoutALabelHasAnEmptySpokenName) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    auto* button = header.view().findChild<QToolButton*>(QStringLiteral("settings.step.back"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(Header::stepBackSpokenName(header).empty());
    button->setAccessibleName(QString());
    EXPECT_EQ(Header::stepBackSpokenName(header), "");
}

TEST_F(StepHeaderReadingsTest, TheStepForwardTargetNamesWhatAStepForwardReaches) {
    SettingsStepPresentation named;
    named.canStepForward = true;
    named.stepForwardName = "Dock size";
    HistoryStepPresentation versions;
    versions.canStepForward = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        std::string target;
    } cases[] = {
        {{}, {}, "Nothing to redo \u00B7 No shortcut assigned"},
        {named, {}, "Redoes Dock size \u00B7 No shortcut assigned"},
        {named, versions, "Redoes Dock size \u00B7 No shortcut assigned"},
        {{}, versions, "the next retained version"},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(Header::stepForwardTarget(header), c.target);
    }
}

TEST_F(StepHeaderReadingsTest, TheStepBackButtonIsReadyWhenEitherHistoryCanStepBack) {
    SettingsStepPresentation settingsBack;
    settingsBack.canStepBack = true;
    HistoryStepPresentation versionsBack;
    versionsBack.canStepBack = true;
    const struct {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        bool enabled;
    } cases[] = {
        {{}, {}, false},
        {settingsBack, {}, true},
        {{}, versionsBack, true},
    };
    for (const auto& c : cases) {
        SettingsStepHeaderControls header(showing(c.presentation, c.history));
        EXPECT_EQ(Header::stepBackEnabled(header), c.enabled);
    }
}

TEST_F(StepHeaderReadingsTest, TheStepForwardTargetAndBothButtonsFollowWhatIsShown) {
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
        EXPECT_EQ(Header::stepForwardTarget(header), c.forwardTarget);
        EXPECT_EQ(Header::stepBackEnabled(header), c.backEnabled);
        EXPECT_EQ(header.stepBackButton().isEnabled(), c.backEnabled);
        EXPECT_EQ(Header::stepForwardEnabled(header), c.forwardEnabled);
        EXPECT_EQ(header.stepForwardButton().isEnabled(), c.forwardEnabled);
    }
}

TEST_F(StepHeaderReadingsTest, TheHeaderImageIsAPngOfTheRowsFittingSize) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    const auto png = Header::headerImagePNG(header);
    ASSERT_TRUE(png.has_value());
    const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    ASSERT_GE(png->size(), 24u);
    EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png->begin()));
    // The header chunk's width and height, big-endian, are the row's fitting size.
    const auto word = [&](std::size_t at) {
        return (std::uint32_t((*png)[at]) << 24) | (std::uint32_t((*png)[at + 1]) << 16) |
               (std::uint32_t((*png)[at + 2]) << 8) | std::uint32_t((*png)[at + 3]);
    };
    const QSize fitting = header.view().sizeHint().expandedTo(header.view().minimumSizeHint());
    const qreal scale = header.view().devicePixelRatioF();
    EXPECT_EQ(word(16), std::uint32_t(fitting.width() * scale));
    EXPECT_EQ(word(20), std::uint32_t(fitting.height() * scale));
}

TEST_F(StepHeaderReadingsTest, TheHeaderDrawsAsAPictureOfItsFittingSize) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    const auto png = Header::headerImagePNG(header);
    ASSERT_TRUE(png);
    QImage image;
    ASSERT_TRUE(image.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
    EXPECT_EQ(image.size() / image.devicePixelRatio(), header.view().sizeHint());
    EXPECT_GT(image.width(), 0);
}

TEST_F(StepHeaderReadingsTest, AWindowIsShownOnlyBetweenShowingAndPuttingItAway) {
    test_support::MemorySettings settings;
    auto controller = windowOverOnePage(settings);
    EXPECT_FALSE(SettingsWindowInput::isShown(*controller));
    controller->window().show();
    ASSERT_TRUE(SettingsWindowInput::isShown(*controller));
    SettingsWindowInput::hide(*controller);
    EXPECT_FALSE(SettingsWindowInput::isShown(*controller));
    EXPECT_FALSE(controller->window().isVisible());
    EXPECT_EQ(controller->currentEntryID(), "host.general") << "the window keeps what it shows";
}

} // namespace
} // namespace vorlane
