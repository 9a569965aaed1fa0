// The bar program's item labels ("Show item labels" on) on a real X server with a window manager
// (scripts/with-x11-desktop): a window's label follows its title as soon as the title changes,
// while nothing else on the desktop changes; a long title is labelled whole while the bar has
// room for it; and a row too full for its labels drops them rather than lay one under a
// neighbour, its icons overlapping then by at most three quarters of one, none hidden. A program
// of its own, since the entry makes its own application object.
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
#include <cmath>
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

// One item view as the bar stacks it: its frame and those of the labels it draws, on the screen.
struct Stacked {
    std::string name;
    platform::Rect frame;
    std::vector<platform::Rect> labels;
};

void collectLabelFrames(const platform::View& view, std::vector<platform::Rect>& frames) {
    if (view.isHidden()) {
        return;
    }
    if (const auto* label = dynamic_cast<const platform::Label*>(&view);
        label && !label->text().text.empty()) {
        if (const auto frame = view.convertToScreen(view.bounds())) {
            frames.push_back(*frame);
        }
    }
    for (const auto& child : view.subviews()) {
        collectLabelFrames(*child, frames);
    }
}

// Every shown top-level item view, front-most last, in the order its container holds them: the
// order in which the screen draws them and the bar's hit test finds them.
std::vector<Stacked> stackedItems(BarController& bar) {
    const auto& state = test_support::drawnBy(bar);
    const auto& views = state.itemViews();
    std::vector<Stacked> stacked;
    if (views.empty() || !views.front()->superview()) {
        return stacked;
    }
    for (const auto& view : views.front()->superview()->subviews()) {
        const auto found = std::find(views.begin(), views.end(), view);
        const auto frame = view->convertToScreen(view->bounds());
        if (found == views.end() || view->isHidden() || !frame) {
            continue;
        }
        const auto index = static_cast<std::size_t>(found - views.begin());
        Stacked item{(*found)->identity().token, *frame, {}};
        if (index < state.itemViewSourceItems().size()) {
            if (const auto window =
                    test_support::windowOf(state.itemViewSourceItems()[index].identity)) {
                item.name = "the item of window " + *window;
            }
        }
        collectLabelFrames(*view, item.labels);
        stacked.push_back(std::move(item));
    }
    return stacked;
}

// The front-most item view at a point of the screen; none where no item is.
const Stacked* frontMostAt(const std::vector<Stacked>& stacked, double x, double y) {
    for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
        if (x >= it->frame.minX() && x < it->frame.maxX() && y >= it->frame.minY() &&
            y < it->frame.maxY()) {
            return &*it;
        }
    }
    return nullptr;
}

// How many points across the item's middle a hit test answers with the item itself.
int pointsInSight(const std::vector<Stacked>& stacked, const Stacked& item) {
    int seen = 0;
    for (double x = std::floor(item.frame.minX()) + 0.5; x < item.frame.maxX(); x += 1) {
        seen += frontMostAt(stacked, x, item.frame.midY()) == &item ? 1 : 0;
    }
    return seen;
}

bool meet(const platform::Rect& a, const platform::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Checks a still bar: no neighbour over more than three quarters of an icon, every item in sight
// over at least the quarter left, and no label drawn where another item lies, above or below it.
void expectEveryItemInSightAndEveryLabelClear(const std::vector<Stacked>& stacked,
                                              double iconSide) {
    std::vector<const Stacked*> alongBar;
    for (const auto& item : stacked) {
        alongBar.push_back(&item);
    }
    std::sort(alongBar.begin(), alongBar.end(),
              [](const Stacked* a, const Stacked* b) { return a->frame.minX() < b->frame.minX(); });
    for (std::size_t i = 1; i < alongBar.size(); ++i) {
        EXPECT_LE(alongBar[i - 1]->frame.maxX() - alongBar[i]->frame.minX(), iconSide * 3 / 4 + 1)
            << alongBar[i]->name << " lies too far over " << alongBar[i - 1]->name;
    }
    for (const auto& item : stacked) {
        EXPECT_GE(pointsInSight(stacked, item), std::floor(iconSide / 4) - 1)
            << item.name << " is hidden by its neighbours";
        for (const auto& label : item.labels) {
            for (const auto& other : stacked) {
                EXPECT_TRUE(&other == &item || !meet(label, other.frame))
                    << "the label of " << item.name << " lies where " << other.name << " is";
            }
        }
    }
}

// A long window title, different for each number.
std::string longTitle(int number) {
    return "Draft " + std::to_string(number) +
           " of the yearly report on the harbour, with every table and figure.txt - Plain Editor";
}

TEST_F(ProgramItemLabelsX11, ALongTitleIsLabelledWholeWhileTheBarHasRoomForIt) {
    const std::string title = longTitle(1);
    Client client({"--title", title, "--class", "editor,Editor"});
    ASSERT_TRUE(client.window) << "the test client showed no window";
    std::vector<Stacked> stacked;
    std::optional<double> iconSide;
    double wholeWidth = 0;
    std::vector<Step> script{
        {"wait for the window's item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto& state = test_support::drawnBy(bar);
             seen = joined(labelsOf(bar, *client.window));
             if (test_support::itemViewsMove(state) || seen == "(no item)") {
                 return false;
             }
             stacked = stackedItems(bar);
             iconSide = state.sizingOutcome().settledIconSide();
             // As wide as a label of the bar's font needs for the whole title.
             wholeWidth = BoxItemView::makeSingleLineLabel(title, BoxItemView::labelFont())
                              ->fittingSize()
                              .width;
             return iconSide.has_value();
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 50ms), "") << "the bar showed: " << lastShown;
    EXPECT_EQ(seen, "\"" + title + "\"");
    const auto item = std::find_if(stacked.begin(), stacked.end(), [&](const Stacked& s) {
        return s.name == "the item of window " + *client.window;
    });
    ASSERT_NE(item, stacked.end());
    ASSERT_EQ(item->labels.size(), 1u);
    // None of the title is cut.
    EXPECT_GT(wholeWidth, 300);
    EXPECT_GE(item->labels.front().width(), wholeWidth - 1);
    ASSERT_TRUE(iconSide);
    expectEveryItemInSightAndEveryLabelClear(stacked, *iconSide);
}

// A row of windows of long titles: a few, whose labels do not fit beside each other, and many,
// whose icons do not fit side by side.
struct FullRow {
    const char* name;
    int windows;
};

class ProgramItemLabelsFullRowX11 : public ProgramItemLabelsX11,
                                    public ::testing::WithParamInterface<FullRow> {};

TEST_P(ProgramItemLabelsFullRowX11, HidesNoItemAndLaysNoLabelUnderANeighbour) {
    std::vector<std::unique_ptr<Client>> clients;
    for (int k = 0; k < GetParam().windows; ++k) {
        const std::string name = "editor" + std::to_string(k);
        clients.push_back(std::make_unique<Client>(
            std::vector<std::string>{"--title", longTitle(k), "--class", name + "," + name}));
        ASSERT_TRUE(clients.back()->window) << "the test client showed no window";
    }
    std::vector<Stacked> stacked;
    std::optional<double> iconSide;
    std::vector<Step> script{
        {"wait for every window's item to stand still", [](BarController&) { return true; },
         [&](BarController& bar) {
             const auto& state = test_support::drawnBy(bar);
             for (const auto& client : clients) {
                 if (!labelsOf(bar, *client->window)) {
                     return false;
                 }
             }
             if (test_support::itemViewsMove(state)) {
                 return false;
             }
             stacked = stackedItems(bar);
             iconSide = state.sizingOutcome().settledIconSide();
             keepScreen(std::string("item-labels-full-row-") + GetParam().name);
             return iconSide.has_value();
         }},
    };
    EXPECT_EQ(runScript(std::move(script), lastShown, 50ms), "") << "the bar showed: " << lastShown;
    ASSERT_TRUE(iconSide);
    EXPECT_GE(stacked.size(), clients.size());
    expectEveryItemInSightAndEveryLabelClear(stacked, *iconSide);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramItemLabelsFullRowX11,
                         ::testing::Values(FullRow{"FiveWindows", 5}, FullRow{"FortyWindows", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace vorlane
