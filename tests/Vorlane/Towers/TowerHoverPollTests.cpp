// The tower's hover poll on virtual time: which row and chip it hovers as the pointer moves, what
// it reports, and its loop.
#include "Vorlane/Towers/TowerHoverPoll.h"

#include "Platform/UI/Events.h"
#include "Platform/UI/Panel.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Towers/TowerTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;

// The system red the chip turns while the pointer is on it.
constexpr platform::SRGBColor hotRed{1.0, 0.231, 0.188, 1.0};

class TowerHoverPollTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        platform::EventMonitors::shared().setMouseLocationReader([this] {
            ++pointerReads;
            return pointer;
        });
        // A panel at (100, 100) holding three rows of 300 × 60 stacked from its bottom.
        panel =
            std::make_unique<platform::Panel>(platform::PanelStyle{}, Rect{{100, 100}, {300, 180}});
        for (int i = 0; i < 3; ++i) {
            BoxItemView::Parameters p;
            p.identity = ItemIdentity{"window:org.example.Editor:" + std::to_string(i + 1)};
            p.measurer = std::make_shared<test_support::FixedTowerMeasurer>();
            p.hoverDrivenExternally = true;
            p.onClose = [](const ItemIdentity&) {};
            auto row = BoxItemView::make(std::move(p));
            row->setFrame({{0, 60.0 * i}, {300, 60}});
            row->applyResolvedBox(
                ResolvedBox{FlexBox{}, BoxDecoration{}, std::nullopt, std::nullopt});
            panel->contentView()->addSubview(row);
            rows.push_back(row);
        }
        panel->contentView()->layoutSubtreeIfNeeded();
        poll = std::make_unique<TowerHoverPoll>(executor);
        poll->onHoveredRowChanged = [this](const std::optional<ItemIdentity>& identity) {
            reports.push_back(identity ? identity->token : "none");
        };
    }
    void TearDown() override {
        poll.reset();
        rows.clear();
        panel.reset();
        platform::EventMonitors::shared().setMouseLocationReader({});
        executor.runUntilIdle();
        GuiTestSuite::TearDown();
    }

    // The screen point of a point of the panel's content.
    static Point inPanel(double x, double y) { return {100 + x, 100 + y}; }

    std::unique_ptr<platform::Panel> panel;
    std::vector<std::shared_ptr<BoxItemView>> rows;
    std::unique_ptr<TowerHoverPoll> poll;
    std::vector<std::string> reports;
    Point pointer{0, 0};
    int pointerReads = 0;
};

TEST_F(TowerHoverPollTest, StepsAtOnceThenEverySixteenMillisecondsAndStopsCleanly) {
    poll->start(panel->contentView());
    executor.runUntilIdle();
    EXPECT_EQ(pointerReads, 1);
    executor.advanceBy(48ms);
    EXPECT_EQ(pointerReads, 4);
    // Started again while running: one loop still.
    poll->start(panel->contentView());
    executor.advanceBy(16ms);
    EXPECT_EQ(pointerReads, 5);
    poll->stop();
    executor.runUntilIdle();
    EXPECT_FALSE(poll->isRunning());
    EXPECT_FALSE(executor.nextDueTime().has_value());
}

TEST_F(TowerHoverPollTest, APointerAtRestOverARowHoversItOnceAndIsNotEvaluatedAgain) {
    poll->setTargets(rows);
    pointer = inPanel(50, 90); // the second row
    poll->start(panel->contentView());
    executor.advanceBy(32ms);
    EXPECT_FALSE(rows[0]->isHovered());
    EXPECT_TRUE(rows[1]->isHovered());
    EXPECT_FALSE(rows[1]->closeButton()->isHidden());
    EXPECT_FALSE(rows[1]->closeButton()->isChipHovered());
    EXPECT_EQ(reports, std::vector<std::string>{"window:org.example.Editor:2"});
    // While the pointer rests nothing is evaluated, so a change made meanwhile stays.
    rows[1]->setHovered(false);
    executor.advanceBy(64ms);
    EXPECT_FALSE(rows[1]->isHovered());
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(TowerHoverPollTest, TheChipTurnsHotUnderThePointerAndLeavingEveryRowReportsNoneOnce) {
    poll->setTargets(rows);
    poll->start(panel->contentView());
    pointer = inPanel(50, 30);
    executor.advanceBy(16ms);
    // The first row's chip: 16 points in its top right corner, 3 in from both edges.
    const Rect chip = rows[0]->closeButton()->frame();
    EXPECT_EQ(chip, (Rect{{281, 41}, {16, 16}}));
    pointer = inPanel(289, 49);
    executor.advanceBy(16ms);
    EXPECT_TRUE(rows[0]->isHovered());
    EXPECT_TRUE(rows[0]->closeButton()->isChipHovered());
    EXPECT_EQ(rows[0]->closeButton()->layer()->model().backgroundColor, hotRed);
    EXPECT_EQ(reports, std::vector<std::string>{"window:org.example.Editor:1"});

    pointer = inPanel(50, 30);
    executor.advanceBy(16ms);
    EXPECT_TRUE(rows[0]->isHovered());
    EXPECT_FALSE(rows[0]->closeButton()->isChipHovered());

    pointer = inPanel(350, 30); // beside the panel
    executor.advanceBy(16ms);
    pointer = inPanel(360, 30);
    executor.advanceBy(16ms);
    for (const auto& row : rows) {
        EXPECT_FALSE(row->isHovered());
        EXPECT_TRUE(row->closeButton()->isHidden());
        EXPECT_FALSE(row->closeButton()->isChipHovered());
    }
    EXPECT_EQ(reports, (std::vector<std::string>{"window:org.example.Editor:1", "none"}));
}

TEST_F(TowerHoverPollTest, NewTargetsAreEvaluatedUnderAnUnmovedPointer) {
    pointer = inPanel(50, 150); // the third row
    poll->start(panel->contentView());
    executor.advanceBy(32ms);
    EXPECT_TRUE(reports.empty());
    poll->setTargets(rows);
    executor.advanceBy(16ms);
    EXPECT_TRUE(rows[2]->isHovered());
    EXPECT_EQ(reports, std::vector<std::string>{"window:org.example.Editor:3"});
}

TEST_F(TowerHoverPollTest, ARowThatIsGoneIsSkippedAndIndicesCountTheLiveRows) {
    poll->setTargets(rows);
    rows[0]->removeFromSuperview();
    rows.erase(rows.begin());
    // The live rows are now the second and third; the pointer is on the third.
    pointer = inPanel(50, 150);
    poll->start(panel->contentView());
    executor.advanceBy(16ms);
    EXPECT_EQ(reports, std::vector<std::string>{"window:org.example.Editor:3"});
    EXPECT_TRUE(rows[1]->isHovered());
    EXPECT_FALSE(rows[0]->isHovered());
}

TEST_F(TowerHoverPollTest, AfterStopTheSameRowIsReportedAgainOnTheNextStart) {
    poll->setTargets(rows);
    pointer = inPanel(50, 30);
    poll->start(panel->contentView());
    executor.advanceBy(16ms);
    poll->stop();
    EXPECT_FALSE(poll->lastHovered().has_value());
    EXPECT_TRUE(poll->targets().empty());
    poll->setTargets(rows);
    poll->start(panel->contentView());
    executor.advanceBy(16ms);
    EXPECT_EQ(reports, (std::vector<std::string>{"window:org.example.Editor:1",
                                                 "window:org.example.Editor:1"}));
}

TEST_F(TowerHoverPollTest, AContentViewOutsideAnyWindowIsNotSampled) {
    auto loose = std::make_shared<platform::View>(Rect{{0, 0}, {300, 180}});
    poll->setTargets(rows);
    pointer = inPanel(50, 30);
    poll->start(loose);
    executor.advanceBy(32ms);
    EXPECT_EQ(pointerReads, 0);
    EXPECT_TRUE(reports.empty());
}

} // namespace
} // namespace vorlane
