// The bar program's item labels ("Show item labels" on) on a real X server with a window manager
// (scripts/with-x11-desktop): a window's label follows its title as soon as the title changes,
// while nothing else on the desktop changes. A program of its own, since the entry makes its own
// application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/UI/Controls.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::runScript;
using test_support::Step;
using test_support::xdotool;

const std::string testClient = VORLANE_X11_TEST_CLIENT;

// The texts of the labels an item view draws.
void collectLabels(const platform::View& view, std::vector<std::string>& texts) {
    if (const auto* label = dynamic_cast<const platform::Label*>(&view);
        label && !label->isHidden()) {
        texts.push_back(label->text().text);
    }
    for (const auto& child : view.subviews()) {
        collectLabels(*child, texts);
    }
}

// The labels drawn on the item of the window; none while the bar draws no item of it.
std::optional<std::vector<std::string>> labelsOf(BarController& bar, const std::string& window) {
    const auto& state = test_support::drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (test_support::windowOf(state.itemViewSourceItems()[i].identity) == window) {
            std::vector<std::string> texts;
            collectLabels(*state.itemViews()[i], texts);
            return texts;
        }
    }
    return std::nullopt;
}

std::string joined(const std::optional<std::vector<std::string>>& texts) {
    if (!texts) {
        return "(no item)";
    }
    std::string all;
    for (const auto& text : *texts) {
        all += (all.empty() ? "\"" : ", \"") + text + "\"";
    }
    return all.empty() ? "(no label)" : all;
}

// The bar with labels shown and windows as items of their own, its stored files in a scratch
// folder named for the test.
class LabelStore : public test_support::ScratchStore {
public:
    explicit LabelStore(const std::string& name) : ScratchStore(name, false) {
        EXPECT_TRUE(test_support::showFirstDesktop()) << "the first desktop was not shown";
        PresetEnvelope envelope = FlagshipPresets::spar();
        envelope.config.chrome.showsItemLabels = true;
        EXPECT_TRUE(ConfigStore::write(
            PresetEnvelopeIO::exportPreset(envelope.config, envelope.lockfile, envelope.meta),
            configFile()));
    }
};

// A window of the test client's; its number once it is shown.
struct Client {
    explicit Client(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), testClient);
        process = std::make_unique<ChildProcess>(std::move(arguments));
        const auto line = process->readLine(10s);
        if (line && line->starts_with("window ")) {
            window = line->substr(7);
        }
    }
    std::unique_ptr<ChildProcess> process;
    std::optional<std::string> window;
};

class ProgramItemLabelsX11 : public ::testing::Test {
protected:
    ProgramItemLabelsX11()
        : store(std::string("item-labels-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name()) {}

    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    }

    // The step that waits until the window's item draws exactly that label.
    Step labelled(const std::string& window, const std::string& title) {
        return {"wait for the label \"" + title + "\"", [](BarController&) { return true; },
                [this, window, title](BarController& bar) {
                    const auto texts = labelsOf(bar, window);
                    seen = joined(texts);
                    return texts && *texts == std::vector<std::string>{title};
                }};
    }

    const LabelStore store;
    std::string lastShown;
    std::string seen;
};

TEST_F(ProgramItemLabelsX11, ALabelFollowsItsWindowsTitleAtOnce) {
    Client renamed({"--title", "Untitled 1", "--class", "renamed,Renamed"});
    Client other({"--title", "Other window", "--class", "other,Other"});
    ASSERT_TRUE(renamed.window && other.window) << "the test client showed no window";
    // The renamed window is the active one, and stays so: no other activation tells the bar.
    ASSERT_TRUE(xdotool({"windowactivate", "--sync", *renamed.window}));
    std::chrono::steady_clock::time_point retitled;
    std::chrono::milliseconds took{0};
    std::vector<Step> script{
        labelled(*renamed.window, "Untitled 1"),
        {"retitle the window",
         [&](BarController&) {
             retitled = std::chrono::steady_clock::now();
             return xdotool({"set_window", "--name", "*Untitled 1", *renamed.window});
         },
         [](BarController&) { return true; }},
        labelled(*renamed.window, "*Untitled 1"),
        {"note when the new label showed",
         [&](BarController&) {
             took = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - retitled);
             return true;
         },
         [](BarController&) { return true; }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 50ms), "")
        << "the bar showed: " << lastShown << "; the item's labels: " << seen;
    // At once: within the bar's own refresh of the windows, nowhere near a user's next click.
    EXPECT_LT(took, 2000ms);
}

} // namespace
} // namespace vorlane
