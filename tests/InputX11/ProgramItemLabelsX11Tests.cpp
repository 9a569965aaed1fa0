// The bar program's item labels ("Show item labels" on) on a real X server with a window manager
// (scripts/with-x11-desktop): a window's label follows its title as soon as the title changes,
// while nothing else on the desktop changes; and windows of long titles get labels of a bounded
// width, cut short, side by side with no item over another while the bar has room for them. A
// program of its own, since the entry makes its own application object.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/FlagshipPresets.h"
#include "Platform/UI/Controls.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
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
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// Keeps the screen as the X server shows it (Xvfb's frame buffer, an XWD file: a big-endian
// header, then 32-bit pixels) as a PNG under the build's artifacts.
void keepScreen(const std::string& name) {
    const char* path = std::getenv("VORLANE_X11_FRAMEBUFFER");
    if (!path) {
        return;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(file), {});
    if (bytes.size() < 100) {
        return;
    }
    const auto field = [&](std::size_t index) {
        const auto* at = reinterpret_cast<const unsigned char*>(bytes.data()) + index * 4;
        return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) |
               (std::uint32_t{at[2]} << 8) | std::uint32_t{at[3]};
    };
    const std::size_t start = field(0) + field(19) * 12;
    const auto width = static_cast<int>(field(4));
    const auto height = static_cast<int>(field(5));
    if (field(11) != 32 || bytes.size() < start + std::size_t{field(12)} * height) {
        return;
    }
    std::filesystem::create_directories(artifactFolder);
    QImage(reinterpret_cast<const uchar*>(bytes.data()) + start, width, height, field(12),
           QImage::Format_RGB32)
        .save(QString::fromStdString(artifactFolder + "/" + name + ".png"), "PNG");
}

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
struct Client : test_support::AnnouncedWindow {
    explicit Client(std::vector<std::string> arguments)
        : AnnouncedWindow(testClient, std::move(arguments)) {}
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

TEST_F(ProgramItemLabelsX11, LongTitlesGetBoundedLabelsSideBySideWhileTheBarHasRoom) {
    std::vector<std::unique_ptr<Client>> clients;
    for (const std::string name : {"Alpha", "Bravo", "Charlie"}) {
        clients.push_back(std::make_unique<Client>(std::vector<std::string>{
            "--title",
            name + " - a document with a long name, opened in a program that puts every "
                   "detail of it into its title (RGB colour, 8-bit, 1 layer) 1920x1080",
            "--class", "long" + name + ",Long" + name}));
        ASSERT_TRUE(clients.back()->window) << "the test client showed no window";
    }
    struct Drawn {
        std::string labels;
        int left = 0;
        int right = 0;
    };
    std::vector<Drawn> drawn;
    std::vector<Step> script{
        {"wait for the three windows' items to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             drawn.clear();
             for (const auto& client : clients) {
                 const auto texts = labelsOf(bar, *client->window);
                 const auto spot = test_support::itemOnScreen(bar, [&](const SourceItem& item) {
                     return test_support::windowOf(item.identity) == client->window;
                 });
                 if (!texts || !spot) {
                     return false;
                 }
                 for (std::size_t i = 0; i < test_support::drawnBy(bar).itemViews().size(); ++i) {
                     const auto& state = test_support::drawnBy(bar);
                     if (test_support::windowOf(state.itemViewSourceItems()[i].identity) !=
                         client->window) {
                         continue;
                     }
                     const auto item =
                         test_support::drawnItemView(bar, *state.itemViews()[i], *client->window);
                     if (!item) {
                         return false;
                     }
                     drawn.push_back(Drawn{joined(texts), item->left, item->right});
                 }
             }
             if (drawn.size() != clients.size() ||
                 test_support::itemViewsMove(test_support::drawnBy(bar))) {
                 return false;
             }
             keepScreen("item-labels-long-titles");
             return true;
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 50ms), "") << "the bar showed: " << lastShown;
    ASSERT_EQ(drawn.size(), clients.size());
    std::sort(drawn.begin(), drawn.end(),
              [](const Drawn& a, const Drawn& b) { return a.left < b.left; });
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        // A label of its own, and no wider than a few icons: the bar has room for all three.
        EXPECT_NE(drawn[i].labels, "(no label)") << "item " << i;
        EXPECT_LE(drawn[i].right - drawn[i].left, 260) << "item " << i << ": " << drawn[i].labels;
        if (i > 0) {
            EXPECT_GE(drawn[i].left, drawn[i - 1].right)
                << "item " << i << " lies over item " << i - 1;
        }
    }
}

} // namespace
} // namespace vorlane
