// A page's control edits the settings through the settings coordinator's own port: the value is
// stored before the click returns, the live bar takes it on the next turn (once for however many
// edits that turn brought), and once the coordinator is gone an edit goes nowhere.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/Settings/SettingsTestSupport.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

constexpr const char* shadowKey = "panel-shadow";

class SettingsWindowEditTest : public test_support::SettingsCoordinatorFixture {
protected:
    static void SetUpTestSuite() { test_support::GuiApplication::acquire(); }
    static void TearDownTestSuite() { test_support::GuiApplication::release(); }

    void SetUp() override {
        SettingsCoordinatorFixture::SetUp();
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"chrome",
                         "Chrome",
                         {SettingsSection{"Panel", {toggle("Cast a shadow", shadowKey)}}},
                         {}},
            builtin::chrome});
        const auto model = std::make_shared<const SettingsHostModel>(
            registry, std::vector<std::string>{}, std::vector<std::string>{},
            test_support::generalHostPageOnly([] { return std::vector<OwnedSettingsSection>{}; }),
            SettingsHostModel::SettingValue{});
        window = SettingsSidebarController::make(
            model, std::make_shared<const SettingsHostActions>(SettingsHostActions::inert()),
            SettingsStepActions::inert(), {}, coordinator);
        for (const auto& destination : model->destinations()) {
            if (destination.title == "Chrome") {
                window->showDestination(destination);
            }
        }
    }
    void TearDown() override {
        window.reset();
        SettingsCoordinatorFixture::TearDown();
    }

    QCheckBox* shadowBox() const {
        const auto& controls = window->detail().controlsByRowLabel();
        const auto found = controls.find({builtin::chrome, shadowKey});
        return found == controls.end() ? nullptr : qobject_cast<QCheckBox*>(found->second);
    }
    std::optional<std::string> stored() {
        return SettingsCoordinatorFixture::stored(builtin::chrome, shadowKey);
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::shared_ptr<SettingsSidebarController> window;
};

TEST_F(SettingsWindowEditTest, AClickIsStoredAtOnceAndTheChromeIsLaidOnTheNextTurn) {
    auto* box = shadowBox();
    ASSERT_NE(box, nullptr);
    const bool before = box->isChecked();

    box->click();

    EXPECT_EQ(stored(), before ? "false" : "true") << "stored before the click returns";
    EXPECT_TRUE(coordinator->undoStack().hasOpenWindow());
    EXPECT_EQ(ports->count("save"), 1u);
    EXPECT_EQ(ports->count("applyChrome"), 0u) << "the live apply waits for the next turn";

    turn();
    EXPECT_EQ(ports->count("applyChrome"), 1u);
    EXPECT_EQ(ports->count("loadChrome"), 1u);
}

TEST_F(SettingsWindowEditTest, EditsOfOneTurnShareOneLiveApply) {
    auto* box = shadowBox();
    ASSERT_NE(box, nullptr);
    const bool before = box->isChecked();

    box->click();
    box->click();

    EXPECT_EQ(stored(), before ? "true" : "false") << "the second edit stands";
    turn();
    EXPECT_EQ(ports->count("applyChrome"), 1u);
    EXPECT_EQ(coordinator->undoStack().openFields(),
              (std::vector<SettingsField>{{builtin::chrome, shadowKey}}));
}

TEST_F(SettingsWindowEditTest, OnceTheCoordinatorIsGoneAnEditGoesNowhere) {
    auto* box = shadowBox();
    ASSERT_NE(box, nullptr);
    coordinator.reset();

    box->click();
    turn();

    EXPECT_EQ(stored(), std::nullopt);
    EXPECT_TRUE(ports->calls.empty());
}

// A page's custom view edits through the page, as its rows do: the recorder's cleared combination
// reaches the coordinator's editing port, never the settings port the actions carry.
TEST_F(SettingsWindowEditTest, APagesShortcutRecorderEditsThroughThePage) {
    const DeclaredCommand command{"app.test.jump", "Jump", ""};
    (void)registry->declare(DeclaredSettingsPane{
        SettingsPage{"keys",
                     "Keys",
                     {SettingsSection{
                         "Shortcuts",
                         {custom(ShortcutsExtension::captureViewKey(command.id), "Jump", false)}}},
                     {}},
        builtin::shortcuts});
    std::vector<std::string> portWrites;
    const auto actionsPort = std::make_shared<ScriptedWindowSettings>();
    actionsPort->write = [&portWrites](const std::string& extensionID, const std::string& key,
                                       const std::string& value) {
        portWrites.push_back(extensionID + " " + key + " " + value);
    };
    auto actions = SettingsHostActions::inert();
    actions.ports.settings = actionsPort;
    actions.declaredCommandsRead = [command] { return std::vector<DeclaredCommand>{command}; };
    const auto model = std::make_shared<const SettingsHostModel>(
        registry, std::vector<std::string>{}, std::vector<std::string>{},
        test_support::generalHostPageOnly([] { return std::vector<OwnedSettingsSection>{}; }),
        SettingsHostModel::SettingValue{});
    const auto keysWindow = SettingsSidebarController::make(
        model, std::make_shared<const SettingsHostActions>(std::move(actions)),
        SettingsStepActions::inert(), {}, coordinator);
    for (const auto& destination : model->destinations()) {
        if (destination.title == "Keys") {
            keysWindow->showDestination(destination);
        }
    }
    ShortcutCaptureControlView* recorder = nullptr;
    for (auto* widget : keysWindow->window().findChildren<QWidget*>()) {
        if (auto* found = ShortcutCaptureControlView::of(widget)) {
            recorder = found;
            break;
        }
    }
    ASSERT_NE(recorder, nullptr);

    recorder->clearTapped();

    EXPECT_EQ(SettingsCoordinatorFixture::stored(std::string(ShortcutsExtension::hostIdentifier),
                                                 command.configKey()),
              "");
    EXPECT_TRUE(portWrites.empty());
}

} // namespace
} // namespace vorlane
