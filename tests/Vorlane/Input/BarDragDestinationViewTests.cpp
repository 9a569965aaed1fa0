// The bar's drop target: what it accepts, how it reads a drag into files, item references and
// links, what it answers without handlers, that clicks pass through it, and the settle-trace line
// of a drop.
#include "Platform/Logging/DebugLog.h"
#include "Vorlane/Input/BarDragDestinationView.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

platform::PasteboardItem withReference(std::string json) {
    platform::PasteboardItem item;
    item.setData(platform::kBarItemRefType, std::vector<std::uint8_t>(json.begin(), json.end()));
    return item;
}

platform::PasteboardItem withURLs(std::vector<std::string> urls) {
    platform::PasteboardItem item;
    item.fileURLs = std::move(urls);
    return item;
}

platform::DraggingInfo info(platform::PasteboardItem item, platform::Point at) {
    platform::DraggingInfo drag;
    drag.item = std::move(item);
    drag.locationInWindow = at;
    drag.sourceOperationMask = platform::dragop::copy;
    return drag;
}

struct Seen {
    std::vector<std::string> files;
    std::vector<DroppedItemRef> items;
    std::vector<std::string> urls;
    platform::Point point;
    int calls = 0;
};

class DestinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        container->addCoveringSubview(view);
        const auto handler = [this](std::vector<std::string> files,
                                    std::vector<DroppedItemRef> items,
                                    std::vector<std::string> urls, platform::Point point) {
            seen = Seen{std::move(files), std::move(items), std::move(urls), point, seen.calls + 1};
            return platform::dragop::move;
        };
        view->onDragEnter = handler;
        view->onDragMove = handler;
    }

    std::shared_ptr<platform::View> container =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {400, 48}});
    std::shared_ptr<BarDragDestinationView> view = std::make_shared<BarDragDestinationView>();
    Seen seen;
};

TEST_F(DestinationTest, PlainTextIsRefusedWithoutAskingTheHandlers) {
    platform::PasteboardItem text;
    text.setData("public.utf8-plain-text", {'h', 'i'});
    EXPECT_EQ(view->draggingEntered(info(text, {10, 10})), platform::dragop::none);
    EXPECT_EQ(view->draggingUpdated(info(text, {12, 10})), platform::dragop::none);
    EXPECT_EQ(seen.calls, 0);
}

TEST_F(DestinationTest, AnUnreadableItemReferenceIsStillAcceptedWithNoReferences) {
    EXPECT_EQ(view->draggingEntered(info(withReference("{\"sourceID\": 3}"), {10, 10})),
              platform::dragop::move);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_THAT(seen.items, IsEmpty());
    // Even empty data makes a bar item drag.
    EXPECT_EQ(BarDragDestinationView::acceptance(withReference("")), platform::dragop::copy);
}

TEST_F(DestinationTest, AReadableReferenceReachesTheHandlersInTheViewsCoordinates) {
    container->setFrame({{0, 0}, {400, 48}});
    view->draggingEntered(
        info(withReference(R"({"sourceID":"app.vorlane.windows","identity":{"token":"w:1"}})"),
             {30, 12}));
    EXPECT_THAT(seen.items,
                ElementsAre(DroppedItemRef{"app.vorlane.windows", ItemIdentity{"w:1"}}));
    EXPECT_EQ(seen.point, (platform::Point{30, 12}));
}

TEST_F(DestinationTest, LinksAndFilesAreSplitKeepingThePasteboardOrder) {
    view->draggingUpdated(info(withURLs({"https://example.org/a"}), {5, 5}));
    EXPECT_THAT(seen.files, IsEmpty());
    EXPECT_THAT(seen.urls, ElementsAre("https://example.org/a"));

    view->draggingUpdated(info(
        withURLs({"file:///tmp/b.txt", "https://example.org/x", "file:///tmp/a.txt"}), {5, 5}));
    EXPECT_THAT(seen.files, ElementsAre("file:///tmp/b.txt", "file:///tmp/a.txt"));
    EXPECT_THAT(seen.urls, ElementsAre("https://example.org/x"));
}

TEST(BarDragDestinationViewTest, WithoutHandlersAcceptableDragsAnswerCopyAndTheDropIsNotTaken) {
    BarDragDestinationView view;
    const auto files = info(withURLs({"file:///tmp/a.txt"}), {1, 1});
    EXPECT_EQ(view.draggingEntered(files), platform::dragop::copy);
    EXPECT_EQ(view.draggingUpdated(files), platform::dragop::copy);
    EXPECT_FALSE(view.performDragOperation(files));
    view.draggingExited(&files);
    view.draggingEnded(files);
    EXPECT_EQ(view.frame(), platform::Rect::zero());
}

TEST_F(DestinationTest, ClicksPassThroughToTheItemsBeneath) {
    auto item = std::make_shared<platform::View>(platform::Rect{{10, 4}, {40, 40}});
    container->addSubview(item);
    container->addCoveringSubview(view);
    EXPECT_EQ(container->hitTest({20, 20}), item.get());
    EXPECT_EQ(view->hitTest({20, 20}), nullptr);
}

TEST_F(DestinationTest, ExitAndEndReachTheirHandlersWithTheEndPoint) {
    std::vector<std::string> calls;
    view->onDragExit = [&] { calls.push_back("exit"); };
    view->onDragEnd = [&](platform::Point at) {
        calls.push_back("end " + std::to_string(int(at.x)));
    };
    const auto drag = info(withURLs({"file:///tmp/a.txt"}), {77, 9});
    view->draggingExited(&drag);
    view->draggingEnded(drag);
    EXPECT_THAT(calls, ElementsAre("exit", "end 77"));
}

class DropTraceTest : public DestinationTest {
protected:
    void SetUp() override {
        DestinationTest::SetUp();
        if (const char* trace = std::getenv("VORLANE_SETTLE_TRACE")) {
            saved_ = trace;
        }
        previous_ =
            platform::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        platform::setDebugLogSink(previous_);
        if (saved_) {
            ::setenv("VORLANE_SETTLE_TRACE", saved_->c_str(), 1);
        } else {
            ::unsetenv("VORLANE_SETTLE_TRACE");
        }
        platform::rereadLoggingEnvironment();
    }
    static void trace(bool on) {
        if (on) {
            ::setenv("VORLANE_SETTLE_TRACE", "1", 1);
        } else {
            ::unsetenv("VORLANE_SETTLE_TRACE");
        }
        platform::rereadLoggingEnvironment();
    }

    std::vector<std::string> lines;

private:
    std::optional<std::string> saved_;
    platform::DebugLogSink previous_;
};

TEST_F(DropTraceTest, ADropWritesItsAnswerToTheSettleTraceOnlyWhenTracing) {
    std::vector<std::string> dropped;
    view->onDrop = [&](std::vector<std::string> files, std::vector<DroppedItemRef>,
                       std::vector<std::string>, platform::Point) {
        dropped = files;
        return !files.empty();
    };
    const auto drop = info(withURLs({"file:///tmp/a.txt"}), {5, 5});
    trace(false);
    EXPECT_TRUE(view->performDragOperation(drop));
    EXPECT_THAT(lines, IsEmpty());

    trace(true);
    EXPECT_TRUE(view->performDragOperation(drop));
    EXPECT_FALSE(view->performDragOperation(info(withURLs({"https://example.org/"}), {5, 5})));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_THAT(
        lines[0],
        MatchesRegex("\\[vorlane\\]\\[settle\\] t=[0-9]+ performDragOperation returned true"));
    EXPECT_THAT(lines[1], MatchesRegex(".* performDragOperation returned false"));
    EXPECT_THAT(dropped, IsEmpty());
}

} // namespace
} // namespace vorlane::input
