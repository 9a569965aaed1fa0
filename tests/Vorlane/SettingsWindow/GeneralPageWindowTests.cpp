/*
 * Puts the program's General page into a SettingsSidebarController and follows a reset from the
 * button, through the window's alerts, to the page being shown again. SetUp binds the presets
 * port, the alerts and a launch-at-login read to fixture members, so a test can script the answer,
 * change what the program holds and read one trace of what ran in which order. Controls are found
 * by key on the page now showing, and comparing their addresses tells whether that page was built
 * again.
 */
#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Platform/UI/Alerts.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// The window over the program's own General page: its confirmations run through the window's
// alerts, and a confirmed reset shows the page again with what the controls read afresh.
class GeneralPageWindowTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        const auto hostPages = test_support::generalHostPageOnly([] {
            std::vector<OwnedSettingsSection> sections;
            const auto page =
                GeneralSettingsPage::page(PermissionsStatus::rows(GrantState{}), "1.0", {});
            // Each section is given the host's owner name, the same one that control looks keys up
            // under; the two have to stay alike.
            for (const auto& section : page.sections) {
                sections.push_back({"app.vorlane.host", section});
            }
            return sections;
        });
        model = std::make_shared<const SettingsHostModel>(
            std::make_shared<DeclaredSettingsPaneRegistry>(), std::vector<std::string>{},
            std::vector<std::string>{}, hostPages, SettingsHostModel::SettingValue{});
        // The ports and reads are bound before the window is made over these actions.
        presets->reset = [this](bool everySetting) {
            trace.push_back(everySetting ? "resetAllSettings" : "resetArrangement");
        };
        actions->ports.presets = presets;
        // Reads the member at each call, so a test can change the value between two showings of
        // the page.
        actions->launchAtLoginRead = [this] { return launchAtLogin; };
        window = SettingsSidebarController::make(model, actions, SettingsStepActions::inert());
        window->setListServices({alerts, [this] { trace.push_back("front"); }, {}});
        window->showDestination("host.general");
    }
    void TearDown() override {
        // Released here and not left to the destructor: trace is declared after window, so it
        // would be destroyed first, while the window's callbacks still refer to it.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // Searches the page as it stands, so a pointer from before a confirmed reset no longer names
    // the control on show.
    template <class Widget> Widget* control(const std::string& key) const {
        const auto& controls = window->detail().controlsByRowLabel();
        const auto found = controls.find({"app.vorlane.host", key});
        return found == controls.end() ? nullptr : dynamic_cast<Widget*>(found->second);
    }

    std::shared_ptr<const SettingsHostModel> model;
    std::shared_ptr<ScriptedWindowPresets> presets = std::make_shared<ScriptedWindowPresets>();
    std::shared_ptr<SettingsHostActions> actions = std::make_shared<SettingsHostActions>();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::shared_ptr<SettingsSidebarController> window;
    std::vector<std::string> trace;
    bool launchAtLogin = false;
};

TEST_F(GeneralPageWindowTest, AResetConfirmedInTheWindowResetsAndShowsFreshValues) {
    auto* reset = control<QPushButton>("generalResetArrangement");
    ASSERT_NE(reset, nullptr);
    auto* box = control<QCheckBox>("generalLaunchAtLogin");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());

    // On Cancel the trace gains "front" and nothing else, and the box keeps its address because
    // the page was not rebuilt.
    alerts->answerNext(0);
    reset->click();
    EXPECT_EQ(trace, std::vector<std::string>{"front"});
    ASSERT_EQ(alerts->shown().size(), 1U);
    EXPECT_EQ(alerts->shown()[0].messageText, "Reset the arrangement?");
    EXPECT_EQ(control<QCheckBox>("generalLaunchAtLogin"), box) << "Cancel shows nothing again";

    // What the program holds changed meanwhile; the page shown again reads it.
    launchAtLogin = true;
    alerts->answerNext(1);
    reset->click();
    // The second question adds its own "front", and the reset comes after it.
    EXPECT_EQ(trace, (std::vector<std::string>{"front", "front", "resetArrangement"}));
    EXPECT_EQ(window->currentEntryID(), std::optional<std::string>("host.general"));
    auto* fresh = control<QCheckBox>("generalLaunchAtLogin");
    ASSERT_NE(fresh, nullptr);
    // The old box is used for its address alone here, since it has left the page.
    EXPECT_NE(fresh, box);
    EXPECT_TRUE(fresh->isChecked());
}

TEST_F(GeneralPageWindowTest, WithoutAlertsToRunAResetIsNeverConfirmed) {
    // Replaces all the window's list services with empty ones, so there is no presenter to answer.
    // The reset must take that as a no, and the trace stays empty.
    window->setListServices({});
    auto* reset = control<QPushButton>("generalResetArrangement");
    ASSERT_NE(reset, nullptr);
    reset->click();
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(alerts->shown().empty());
}

} // namespace
} // namespace vorlane
