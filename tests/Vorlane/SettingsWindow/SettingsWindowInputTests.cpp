// The settings window as the seam opens and reads it: placed where it was asked without being
// activated, read as showing only once it is visible with its sidebar on an entry; and a custom
// view's button pressed only when the key makes a button; and a view's picture taken over the
// window background without leaving the view's own fill behind.
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vorlane {
namespace {

class SettingsWindowInputTest : public vorlane::test_support::GuiTestSuite {
protected:
    std::shared_ptr<SettingsSidebarController> window() {
        const auto actions =
            std::make_shared<const SettingsHostActions>(SettingsHostActions::inert());
        const auto model =
            makeSettingsHostModel(std::make_shared<DeclaredSettingsPaneRegistry>(), actions);
        return SettingsSidebarController::make(model, actions, SettingsStepActions::inert());
    }
};

TEST_F(SettingsWindowInputTest, TheWindowShowsWhereItWasPlacedAndOnlyOnceShown) {
    const auto controller = window();
    ASSERT_NE(controller, nullptr);
    EXPECT_FALSE(SettingsWindowInput::showsWithSidebar(*controller));
    SettingsWindowInput::showAt(*controller, platform::Point{-30000, -30000});
    EXPECT_TRUE(SettingsWindowInput::showsWithSidebar(*controller));
    EXPECT_EQ(controller->window().pos(), QPoint(-30000, -30000));
    controller->window().hide();
    EXPECT_FALSE(SettingsWindowInput::showsWithSidebar(*controller));
}

TEST_F(SettingsWindowInputTest, TheQuitButtonIsPressedAndAnotherKeyPressesNothing) {
    struct Case {
        std::string viewKey;
        bool pressed;
    };
    const Case cases[] = {
        {std::string(GeneralSettingsPage::quitViewKey), true},
        {"no.such.view", false},
    };
    for (const auto& c : cases) {
        int quits = 0;
        auto actions = SettingsHostActions::inert();
        actions.quit = [&quits] { ++quits; };
        const auto host = std::make_shared<InertSettingsGeneralHost>();
        EXPECT_EQ(SettingsWindowInput::clickCustomViewButton(
                      c.viewKey, actions, std::weak_ptr<SettingsGeneralHost>(host)),
                  c.pressed)
            << c.viewKey;
        EXPECT_EQ(quits, c.pressed ? 1 : 0) << c.viewKey;
    }
}

TEST_F(SettingsWindowInputTest, ThePictureNeedsASizeAndPutsTheViewsOwnFillBack) {
    QWidget view;
    view.resize(0, 20);
    EXPECT_FALSE(viewImagePNG(view).has_value()) << "an empty size";
    view.resize(40, 20);
    QPalette own = view.palette();
    own.setColor(QPalette::Window, QColor(10, 200, 30));
    view.setPalette(own);
    view.setAutoFillBackground(false);
    const auto png = viewImagePNG(view);
    ASSERT_TRUE(png.has_value());
    ASSERT_GT(png->size(), 8U);
    QImage drawn;
    ASSERT_TRUE(drawn.loadFromData(png->data(), static_cast<int>(png->size()), "PNG"));
    // Drawn over the window background colour, not the view's own.
    EXPECT_EQ(drawn.pixelColor(5, 5).rgb(),
              QApplication::palette().color(QPalette::Active, QPalette::Window).rgb());
    EXPECT_FALSE(view.autoFillBackground());
    EXPECT_EQ(view.palette().color(QPalette::Window), QColor(10, 200, 30));
}

} // namespace
} // namespace vorlane
