#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QIcon>
#include <QImage>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

// The state the header reads, and what it asked to be done.
struct FakeSteps {
    SettingsStepPresentation presentation;
    HistoryStepPresentation history;
    std::vector<std::string> calls;
    int reads = 0;

    SettingsStepActions actions() {
        SettingsStepActions a;
        a.presentationRead = [this] {
            ++reads;
            return presentation;
        };
        a.historyStatusRead = [this] { return history; };
        auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
        a.stepBack = record("stepBack");
        a.stepForward = record("stepForward");
        a.stepHistoryBack = record("stepHistoryBack");
        a.stepHistoryForward = record("stepHistoryForward");
        a.applyHistoryStep = record("applyHistoryStep");
        a.cancelHistoryStep = record("cancelHistoryStep");
        return a;
    }
};

struct ButtonTexts {
    bool enabled;
    std::string label;
    std::string help;
    std::string tooltip;
    bool operator==(const ButtonTexts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ButtonTexts& texts) {
    return out << texts.enabled << " | " << texts.label << " | " << texts.help << " | "
               << texts.tooltip;
}

class SettingsStepHeaderControlsTest : public test_support::GuiTestSuite {
protected:
    static ButtonTexts textsOf(const QWidget& header, const char* name) {
        auto* button = header.findChild<QToolButton*>(name);
        return {button->isEnabled(), button->accessibleName().toStdString(),
                button->accessibleDescription().toStdString(), button->toolTip().toStdString()};
    }
    static bool previewButtonsShown(const QWidget& header) {
        const bool apply = !header.findChild<QPushButton*>("settings.step.apply")->isHidden();
        const bool cancel = !header.findChild<QPushButton*>("settings.step.cancel")->isHidden();
        EXPECT_EQ(apply, cancel);
        return apply;
    }

    FakeSteps steps;
};

TEST_F(SettingsStepHeaderControlsTest, ButtonsSayWhatAStepWouldDo) {
    SettingsStepPresentation undoable;
    undoable.canStepBack = true;
    undoable.stepBackName = "Bar Size";
    struct Case {
        SettingsStepPresentation presentation;
        HistoryStepPresentation history;
        ButtonTexts back;
        ButtonTexts forward;
        bool previewButtons;
    };
    const Case cases[] = {
        {{},
         {},
         {false, "Undo the last change you made, unavailable, nothing to undo",
          "No shortcut assigned", "Nothing to undo \u00b7 No shortcut assigned"},
         {false, "Redo the change you undid, unavailable, nothing to redo", "No shortcut assigned",
          "Nothing to redo \u00b7 No shortcut assigned"},
         false},
        {undoable,
         {true, false, true},
         {true, "Undo Bar Size, available", "No shortcut assigned",
          "Undo Change. Undoes Bar Size \u00b7 No shortcut assigned"},
         {false, "Redo the change you undid, unavailable, nothing to redo", "No shortcut assigned",
          "Nothing to redo \u00b7 No shortcut assigned"},
         true},
        {{},
         {true, false, false},
         {true, "Step to the previous retained version, available", "No shortcut assigned",
          "the previous retained version"},
         {false, "Redo the change you undid, unavailable, nothing to redo", "No shortcut assigned",
          "Nothing to redo \u00b7 No shortcut assigned"},
         false},
        {{},
         {false, true, true},
         {false, "Undo the last change you made, unavailable, nothing to undo",
          "No shortcut assigned", "Nothing to undo \u00b7 No shortcut assigned"},
         {true, "Step to the next retained version, available", "No shortcut assigned",
          "the next retained version"},
         true},
    };
    for (const auto& c : cases) {
        steps.presentation = c.presentation;
        steps.history = c.history;
        SettingsStepHeaderControls header(steps.actions());
        EXPECT_EQ(textsOf(header.view(), "settings.step.back"), c.back);
        EXPECT_EQ(textsOf(header.view(), "settings.step.forward"), c.forward);
        EXPECT_EQ(previewButtonsShown(header.view()), c.previewButtons);
    }
}

TEST_F(SettingsStepHeaderControlsTest, SettingsUndoIsPreferredOverStepsThroughVersions) {
    steps.presentation.canStepBack = true;
    steps.history = {true, true, true};
    SettingsStepHeaderControls header(steps.actions());
    header.view().findChild<QToolButton*>("settings.step.back")->click();
    header.view().findChild<QToolButton*>("settings.step.forward")->click();
    steps.presentation.canStepBack = false;
    steps.presentation.canStepForward = true;
    header.applyPresentation();
    header.takeStepBack();
    header.takeStepForward();
    header.view().findChild<QPushButton*>("settings.step.apply")->click();
    header.view().findChild<QPushButton*>("settings.step.cancel")->click();
    EXPECT_EQ(steps.calls,
              (std::vector<std::string>{"stepBack", "stepHistoryForward", "stepHistoryBack",
                                        "stepForward", "applyHistoryStep", "cancelHistoryStep"}));
}

TEST_F(SettingsStepHeaderControlsTest, TheChoiceRestsOnThePresentationShownAndEachActionRefreshes) {
    steps.presentation.canStepBack = true;
    SettingsStepHeaderControls header(steps.actions());
    // The stack empties without the header being told: the button still undoes, then updates.
    steps.presentation.canStepBack = false;
    const int readsBefore = steps.reads;
    header.takeStepBack();
    EXPECT_EQ(steps.calls, (std::vector<std::string>{"stepBack"}));
    EXPECT_EQ(steps.reads, readsBefore + 1);
    EXPECT_FALSE(header.applied()->canStepBack);
    EXPECT_FALSE(header.view().findChild<QToolButton*>("settings.step.back")->isEnabled());
}

TEST_F(SettingsStepHeaderControlsTest, AnUnchangedPresentationTouchesNoButton) {
    SettingsStepHeaderControls header(steps.actions());
    auto* back = header.view().findChild<QToolButton*>("settings.step.back");
    back->setToolTip("left alone");
    header.applyPresentation();
    EXPECT_EQ(back->toolTip(), "left alone");
    steps.history.canStepBack = true;
    header.applyPresentation();
    EXPECT_EQ(back->toolTip(), "the previous retained version");
}

TEST_F(SettingsStepHeaderControlsTest, InertActionsOfferNothing) {
    SettingsStepHeaderControls header(SettingsStepActions::inert());
    EXPECT_FALSE(header.view().findChild<QToolButton*>("settings.step.back")->isEnabled());
    EXPECT_FALSE(header.view().findChild<QToolButton*>("settings.step.forward")->isEnabled());
    EXPECT_FALSE(previewButtonsShown(header.view()));
    header.takeStepBack();
    header.takeCancelHistoryStep();
    EXPECT_EQ(header.appliedHistoryStatus(), HistoryStepPresentation::unavailable());
}

// Whether a picture has a pixel that is not wholly clear.
bool stepIconPaintsSomething(const QIcon& icon) {
    const QImage picture = icon.pixmap(QSize(26, 26)).toImage();
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) > 0) {
                return true;
            }
        }
    }
    return false;
}

// With no icon theme to take them from, the step buttons draw their arrows themselves: never an
// empty face.
TEST_F(SettingsStepHeaderControlsTest, WithoutThemeIconsTheStepButtonsDrawTheirArrows) {
    const QString theme = QIcon::themeName();
    const QString fallback = QIcon::fallbackThemeName();
    QIcon::setThemeName(QStringLiteral("no-such-theme"));
    QIcon::setFallbackThemeName(QStringLiteral("no-such-theme"));
    ASSERT_FALSE(QIcon::hasThemeIcon(QStringLiteral("edit-undo")));
    FakeSteps steps;
    SettingsStepHeaderControls header(steps.actions());
    QIcon::setThemeName(theme);
    QIcon::setFallbackThemeName(fallback);

    auto* back = header.view().findChild<QToolButton*>("settings.step.back");
    auto* forward = header.view().findChild<QToolButton*>("settings.step.forward");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(forward, nullptr);
    EXPECT_TRUE(stepIconPaintsSomething(back->icon()));
    EXPECT_TRUE(stepIconPaintsSomething(forward->icon()));
    const QImage backPicture = back->icon().pixmap(QSize(26, 26)).toImage();
    const QImage forwardPicture = forward->icon().pixmap(QSize(26, 26)).toImage();
    EXPECT_NE(backPicture, forwardPicture) << "the two point different ways";
}

} // namespace
} // namespace vorlane
