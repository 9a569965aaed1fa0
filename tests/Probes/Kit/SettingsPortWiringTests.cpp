// A probe's settings window joined to its bar's settings port: the bar reads the sections the
// window's model declares, and neither closure keeps the window or its model alive once the probe
// lets them go.
#include "Probes/Kit/SettingsPortWiring.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Probes/Kit/InertSettingsHost.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace vorlane::probes {
namespace {

class HeldPort final : public shell::SettingsBarPort {
public:
    void setOnUndoHistoryChange(std::function<void()> change) override {
        historyChange = std::move(change);
    }
    void setDeclaredSectionsRead(std::function<std::vector<OwnedSettingsSection>()> read) override {
        sectionsRead = std::move(read);
    }

    std::function<void()> historyChange;
    std::function<std::vector<OwnedSettingsSection>()> sectionsRead;
};

class SettingsPortWiringTest : public vorlane::test_support::GuiTestSuite {};

TEST_F(SettingsPortWiringTest, TheBarReadsTheModelsSectionsAndKeepsNothingAlive) {
    const auto actions = std::make_shared<const SettingsHostActions>(inertSettingsHostActions());
    std::shared_ptr<const SettingsHostModel> model =
        makeSettingsHostModel(std::make_shared<DeclaredSettingsPaneRegistry>(), actions);
    auto window = SettingsSidebarController::make(model, actions, SettingsStepActions::inert());
    ASSERT_NE(window, nullptr);
    HeldPort port;
    wireSettingsPortToWindow(port, model, window);
    ASSERT_TRUE(port.sectionsRead);
    ASSERT_TRUE(port.historyChange);

    const auto expected = declaredSections(*model);
    ASSERT_FALSE(expected.empty()) << "the built-in pages declare sections";
    EXPECT_EQ(port.sectionsRead().size(), expected.size());
    port.historyChange();

    const std::weak_ptr<const SettingsHostModel> weakModel = model;
    const std::weak_ptr<SettingsSidebarController> weakWindow = window;
    window.reset();
    model.reset();
    EXPECT_TRUE(weakWindow.expired());
    EXPECT_TRUE(weakModel.expired());
    EXPECT_TRUE(port.sectionsRead().empty());
    port.historyChange();
}

} // namespace
} // namespace vorlane::probes
