// Work the resolution host parks (signalled sources, changed decorations) reaching the bar
// through the coordinator's coalescing window: one pass for a burst of signals, polling only the
// signalled sources, and a changed decoration redrawn without polling any.
#include "tests/Vorlane/Render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::iconItem;
using test_support::ScriptedSource;

// Dims every item by its opacity, which a test changes before it invalidates the decoration.
class DimmingDecoration final : public ItemDecoration {
public:
    std::string id() const override { return "ext.dim"; }
    ItemFilter filter() const override { return ItemFilter{}; }
    RenderAttributes decorate(const RenderAttributes& attributes, const ItemFacts&) override {
        RenderAttributes result = attributes;
        result.opacity = opacity;
        return result;
    }
    double opacity = 1;
};

SourceItem windowItem(const std::string& id) {
    return iconItem(id, "window:" + id + ":1", ImageRef::systemSymbol("macwindow"));
}

class PendingWorkRefresh : public test_support::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        source->setItems({windowItem("a")});
        tokens.push_back(host->sources().registerSource(other));
        tokens.push_back(host->sources().registerSource(still));
        tokens.push_back(host->decorations().registerDecoration(dimming));
        // What the bar controller does in the program: whoever drives refreshes subscribes.
        tokens.push_back(host->onPendingWork([this] {
            if (coordinator) {
                coordinator->refreshPendingWork();
            }
        }));
        ASSERT_TRUE(refresh());
        ASSERT_EQ(viewTokens(),
                  (std::vector<std::string>{"window:a:1", "window:o:1", "window:s:1"}));
        mark();
    }

    // Counts from here on.
    void mark() {
        refreshesBefore = drag->latest;
        passesBefore = host->resolutionCount();
        for (const auto* id : {"app.test.source", "app.test.other", "app.test.still"}) {
            pollsBefore[id] = host->pollCount(id);
        }
    }
    // Refreshes started since the mark: each takes one apply ticket.
    std::int64_t refreshes() const { return drag->latest - refreshesBefore; }
    std::int64_t passes() const { return host->resolutionCount() - passesBefore; }
    std::int64_t polls(const std::string& id) const {
        return host->pollCount(id) - pollsBefore.at(id);
    }
    // Lets every coalescing window close on virtual time.
    void settle() {
        executor.runUntilIdle();
        executor.advanceBy(1s);
        executor.runUntilIdle();
    }
    void signal(const std::string& id) { host->sources().signal(id); }
    double opacityOfFirstView() const {
        const auto& box = coordinator->itemViews().front()->resolvedBox();
        return box ? box->decoration.opacity : -1;
    }

    std::shared_ptr<ScriptedSource> other = std::make_shared<ScriptedSource>(
        "app.test.other", false, std::vector<SourceItem>{windowItem("o")});
    std::shared_ptr<ScriptedSource> still = std::make_shared<ScriptedSource>(
        "app.test.still", false, std::vector<SourceItem>{windowItem("s")});
    std::shared_ptr<DimmingDecoration> dimming = std::make_shared<DimmingDecoration>();
    std::int64_t refreshesBefore = 0;
    std::int64_t passesBefore = 0;
    std::map<std::string, std::int64_t> pollsBefore;
};

TEST_F(PendingWorkRefresh, SignalsOfOneTurnMakeOnePassOverTheSignalledSourcesOnly) {
    source->setItems({windowItem("a"), windowItem("b")});
    other->setItems({});
    signal("app.test.source");
    signal("app.test.other");
    signal("app.test.source");
    settle();
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(passes(), 1);
    EXPECT_EQ(polls("app.test.source"), 1);
    EXPECT_EQ(polls("app.test.other"), 1);
    EXPECT_EQ(polls("app.test.still"), 0) << "a source nobody signalled is not polled";
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:a:1", "window:b:1", "window:s:1"}));
    EXPECT_TRUE(host->pendingSignals().empty());
    EXPECT_FALSE(coordinator->coalescingWindowOpen()) << "the window closed, idle again";
}

TEST_F(PendingWorkRefresh, SignalsWhileTheWindowIsOpenJoinOneTrailingPass) {
    signal("app.test.source");
    executor.runUntilIdle();
    EXPECT_EQ(refreshes(), 1) << "the first signal of a quiet period is drawn at once";
    for (const auto* id : {"app.test.source", "app.test.other", "app.test.source"}) {
        executor.advanceBy(20ms);
        signal(id);
        executor.runUntilIdle();
    }
    EXPECT_EQ(refreshes(), 1);
    settle();
    EXPECT_EQ(refreshes(), 2);
    EXPECT_EQ(passes(), 2);
    EXPECT_EQ(polls("app.test.source"), 2);
    EXPECT_EQ(polls("app.test.other"), 1);
    EXPECT_EQ(polls("app.test.still"), 0);
}

TEST_F(PendingWorkRefresh, AChangedDecorationAloneIsRedrawnWithoutPollingAnySource) {
    ASSERT_EQ(opacityOfFirstView(), 1);
    dimming->opacity = 0.4;
    host->invalidateDecoration("ext.dim");
    settle();
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(passes(), 1);
    for (const auto* id : {"app.test.source", "app.test.other", "app.test.still"}) {
        EXPECT_EQ(polls(id), 0) << id;
    }
    EXPECT_EQ(opacityOfFirstView(), 0.4);
}

TEST_F(PendingWorkRefresh, AFullCoalescedRefreshTakesTheParkedWorkOfItsTurnWithIt) {
    coordinator->refreshCoalesced();
    signal("app.test.other");
    settle();
    EXPECT_EQ(refreshes(), 1) << "the trailing request found nothing parked any more";
    EXPECT_EQ(polls("app.test.still"), 1) << "the full refresh polled every source";
    EXPECT_TRUE(host->pendingSignals().empty());
}

TEST_F(PendingWorkRefresh, WorkParkedDuringADragIsTakenUndrawnSoTheNextSignalIsSeen) {
    drag->active = true;
    source->setItems({windowItem("a"), windowItem("b")});
    signal("app.test.source");
    settle();
    EXPECT_EQ(refreshes(), 0) << "a drag owns the bar's look";
    EXPECT_TRUE(host->pendingSignals().empty());
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:a:1", "window:o:1", "window:s:1"}));

    drag->active = false;
    source->setItems({windowItem("b")});
    signal("app.test.source");
    settle();
    EXPECT_EQ(refreshes(), 1);
    EXPECT_EQ(viewTokens(), (std::vector<std::string>{"window:b:1", "window:o:1", "window:s:1"}));
}

TEST_F(PendingWorkRefresh, NothingIsAskedOnceTheCoordinatorIsGone) {
    signal("app.test.source");
    coordinator.reset();
    settle();
    EXPECT_EQ(refreshes(), 0);
    EXPECT_EQ(polls("app.test.source"), 0);
}

} // namespace
} // namespace vorlane
