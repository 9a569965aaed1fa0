// The caption marquee of the item view: a label too wide for its field scrolls inside a clip
// while the item is hovered and goes back where it was afterwards; when it must not run; its
// timing on virtual time; and its debug line.
#include "Platform/Logging/DebugLog.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Appearance.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/Engine/Layout/FlexTestSupport.h"
#include "tests/Vorlane/ItemViews/ItemViewTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;

using test_support::FixedMeasurer;

using test_support::leafChild;

using test_support::row;

using test_support::resolved;

class NoWindow final : public platform::ViewHost {
public:
    Rect frameInScreen() const override { return {{0, 0}, {200, 100}}; }
    double backingScale() const override { return 2; }
    void viewNeedsDisplay() override {}
};

const std::string longTitle = "Quarterly report draft, third revision (final).txt";

class CaptionMarqueeTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        platform::SystemAppearance::shared().setSource(nullptr);
        GuiTestSuite::TearDown();
    }

    BoxItemView::Parameters parameters() {
        BoxItemView::Parameters p;
        p.identity = ItemIdentity{"window:org.example.Editor:7"};
        p.measurer = std::make_shared<FixedMeasurer>();
        p.fitsLabelsToField = true;
        p.hoverDrivenExternally = true;
        return p;
    }

    // A view 96.5 wide showing one label, laid out.
    std::shared_ptr<BoxItemView> labelled(BoxItemView::Parameters p,
                                          const std::string& text = longTitle) {
        auto view = BoxItemView::make(std::move(p));
        view->setFrame({{0, 0}, {96.5, 30}});
        view->applyResolvedBox(resolved(row({leafChild(Leaf::label(text))})));
        view->layoutSubtreeIfNeeded();
        return view;
    }

    static std::shared_ptr<platform::Label> label(const BoxItemView& view) {
        return std::dynamic_pointer_cast<platform::Label>(view.leafViews().at(0));
    }

    static double presentedOffset(const platform::View& view) {
        return view.layer()->presentation().translation.x;
    }
};

TEST_F(CaptionMarqueeTest, AHoveredLabelTooWideForItsFieldScrollsInAClipAndGoesBackAfter) {
    const auto view = labelled(parameters());
    const auto field = label(*view);
    const Rect fieldFrame = field->frame();
    ASSERT_DOUBLE_EQ(fieldFrame.width(), 96.5);
    const double textWidth = field->fittingSize().width;
    ASSERT_GT(textWidth, 96.5 + 60);

    view->setHovered(true);
    ASSERT_TRUE(view->marqueeRun().has_value());
    const auto clip = view->marqueeRun()->clip;
    EXPECT_EQ(view->marqueeRun()->field, field);
    EXPECT_EQ(view->marqueeRun()->restoreFrame, fieldFrame);
    EXPECT_EQ(clip->frame(), fieldFrame);
    EXPECT_TRUE(clip->layer()->model().masksToBounds);
    EXPECT_EQ(view->contentView()->subviews().back(), clip);
    EXPECT_EQ(field->superview(), clip.get());
    EXPECT_EQ(field->frame(), (Rect{{0, 0}, {textWidth, fieldFrame.height()}}));
    EXPECT_EQ(field->layer()->animationKeys(), std::vector<std::string>{"caption-marquee"});

    // A relayout leaves the scrolling label alone.
    view->setNeedsLayout(true);
    view->layoutSubtreeIfNeeded();
    EXPECT_EQ(field->frame(), (Rect{{0, 0}, {textWidth, fieldFrame.height()}}));
    // Hovering again does not restart it.
    view->setHovered(true);
    view->startCaptionMarquee();
    EXPECT_EQ(view->marqueeRun()->clip, clip);

    // 30 points a second to the end, a rest of 0.75 s, back, another rest, and again.
    const double distance = textWidth - 96.5;
    const double slide = distance / 30;
    executor.advanceBy(platform::seconds(slide / 2));
    EXPECT_NEAR(presentedOffset(*field), -distance / 2, 1e-6);
    executor.advanceBy(platform::seconds(slide / 2 + 0.375));
    EXPECT_NEAR(presentedOffset(*field), -distance, 1e-6);
    executor.advanceBy(platform::seconds(0.375 + slide / 4));
    EXPECT_NEAR(presentedOffset(*field), -distance * 0.75, 1e-6);
    executor.advanceBy(platform::seconds(slide * 0.75 + 0.75 + slide / 2));
    EXPECT_NEAR(presentedOffset(*field), -distance / 2, 1e-6);

    view->setHovered(false);
    EXPECT_FALSE(view->marqueeRun().has_value());
    EXPECT_EQ(field->superview(), view->contentView().get());
    EXPECT_EQ(field->frame(), fieldFrame);
    EXPECT_FALSE(field->layer()->hasAnimations());
    EXPECT_EQ(presentedOffset(*field), 0);
    EXPECT_EQ(clip->superview(), nullptr);
    const auto& subviews = view->contentView()->subviews();
    EXPECT_EQ(std::count(subviews.begin(), subviews.end(), clip), 0);
}

struct NoMarqueeCase {
    const char* name;
    std::string text;
    bool fitsLabelsToField;
    double speed;
    bool reduceMotion;
};

class CaptionMarqueeRefusedTest : public CaptionMarqueeTest,
                                  public ::testing::WithParamInterface<NoMarqueeCase> {};

TEST_P(CaptionMarqueeRefusedTest, HoveringLeavesTheLabelWhereItIs) {
    const NoMarqueeCase& c = GetParam();
    auto appearance = std::make_shared<platform::SimulatedAppearanceSource>();
    appearance->setReduceMotion(c.reduceMotion);
    platform::SystemAppearance::shared().setSource(appearance);
    auto p = parameters();
    p.fitsLabelsToField = c.fitsLabelsToField;
    p.marqueeSpeedMultiplier = c.speed;
    const auto view = labelled(std::move(p), c.text);
    const auto field = label(*view);
    const Rect before = field->frame();
    const auto subviews = view->contentView()->subviews();

    view->setHovered(true);
    EXPECT_TRUE(view->isHovered());
    EXPECT_FALSE(view->marqueeRun().has_value());
    EXPECT_EQ(view->contentView()->subviews(), subviews);
    EXPECT_EQ(field->superview(), view->contentView().get());
    EXPECT_EQ(field->frame(), before);
    EXPECT_FALSE(field->layer()->hasAnimations());
    view->setHovered(false);
    EXPECT_EQ(field->frame(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Marquee, CaptionMarqueeRefusedTest,
    ::testing::Values(NoMarqueeCase{"ReduceMotion", longTitle, true, 1, true},
                      NoMarqueeCase{"FitsItsField", "Notes", true, 1, false},
                      NoMarqueeCase{"LabelsNotFittedToTheField", longTitle, false, 1, false},
                      NoMarqueeCase{"NoSpeed", longTitle, true, 0, false},
                      NoMarqueeCase{"NegativeSpeed", longTitle, true, -2, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaptionMarqueeTest, TheCaptionLabelScrollsRatherThanTheItemsOwnLabel) {
    auto p = parameters();
    p.previewWidth = 96;
    p.imageSlot = 60;
    p.overlayCaption = row({leafChild(Leaf::label(longTitle))});
    p.resolveImage = [](const ImageRef&) -> std::optional<LeafImage> {
        platform::Bitmap bitmap = platform::Bitmap::blank(40, 40, 1);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF204080u);
        return LeafImage{platform::Image(std::move(bitmap)), false};
    };
    const auto view = BoxItemView::make(std::move(p));
    view->setFrame({{0, 0}, {96, 80}});
    FlexBox box = row({leafChild(Leaf::image(ImageRef::asset("preview"))),
                       leafChild(Leaf::label("Another title far too long for the cell"))});
    box.direction = Axis::column;
    view->applyResolvedBox(resolved(box));
    view->layoutSubtreeIfNeeded();
    ASSERT_EQ(view->captionLeafViews().size(), 1u);

    view->setHovered(true);
    ASSERT_TRUE(view->marqueeRun().has_value());
    EXPECT_EQ(view->marqueeRun()->field, view->captionLeafViews()[0]);
    EXPECT_EQ(view->marqueeRun()->clip->superview(), view->captionStrip().get());
    view->setHovered(false);
    EXPECT_EQ(view->captionLeafViews()[0]->superview(), view->captionStrip().get());
}

TEST_F(CaptionMarqueeTest, ANewBoxFirstPutsTheScrollingLabelBack) {
    const auto view = labelled(parameters());
    const auto field = label(*view);
    const Rect fieldFrame = field->frame();
    view->setHovered(true);
    ASSERT_TRUE(view->marqueeRun().has_value());
    const auto clip = view->marqueeRun()->clip;

    view->applyResolvedBox(resolved(row({leafChild(Leaf::label(longTitle + " (2)"))})));
    EXPECT_FALSE(view->marqueeRun().has_value());
    EXPECT_EQ(field->frame(), fieldFrame);
    EXPECT_FALSE(field->layer()->hasAnimations());
    EXPECT_EQ(clip->superview(), nullptr);
    EXPECT_EQ(view->contentView()->subviews(), view->leafViews());
}

TEST_F(CaptionMarqueeTest, LeavingTheWindowStopsTheMarqueeAndNothingKeepsTicking) {
    NoWindow window;
    const auto root = std::make_shared<platform::View>(Rect{{0, 0}, {200, 100}});
    root->setHost(&window);
    const auto view = labelled(parameters());
    root->addSubview(view);
    const auto field = label(*view);
    const Rect fieldFrame = field->frame();

    view->setHovered(true);
    ASSERT_TRUE(view->marqueeRun().has_value());
    EXPECT_TRUE(platform::AnimationDriver::shared().isTicking());
    view->removeFromSuperview();
    EXPECT_FALSE(view->marqueeRun().has_value());
    EXPECT_EQ(field->superview(), view->contentView().get());
    EXPECT_EQ(field->frame(), fieldFrame);
    view->stopCaptionMarquee();
    EXPECT_EQ(field->superview(), view->contentView().get());
    executor.advanceBy(platform::AnimationDriver::kFrameInterval * 2);
    EXPECT_FALSE(platform::AnimationDriver::shared().isTicking());

    // The window giving up the tree stops it too; moving within the window does not.
    root->addSubview(view);
    view->startCaptionMarquee();
    const auto other = std::make_shared<platform::View>();
    root->addSubview(other);
    other->addSubview(view);
    EXPECT_TRUE(view->marqueeRun().has_value());
    root->setHost(nullptr);
    EXPECT_FALSE(view->marqueeRun().has_value());
    EXPECT_EQ(field->frame(), fieldFrame);
}

TEST_F(CaptionMarqueeTest, AStartWritesItsWidthsAndCycleWhileDebugLogging) {
    const char* was = std::getenv("VORLANE_DEBUG");
    const std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    std::vector<std::string> lines;
    const auto previous =
        platform::setDebugLogSink([&lines](std::string_view line) { lines.emplace_back(line); });
    ::setenv("VORLANE_DEBUG", "1", 1);
    platform::rereadLoggingEnvironment();

    const auto view = labelled(parameters());
    const double textWidth = label(*view)->fittingSize().width;
    view->setHovered(true);
    // The widths are written as whole points cut toward zero: the clip is 96.5 wide.
    const double pan = textWidth - 96.5;
    const double cycle = 2 * pan / 30 + 1.5;
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "[vorlane] marquee start: text=" + std::to_string(std::int64_t(textWidth)) +
                  " clip=96 pan=" + std::to_string(std::int64_t(textWidth) - 97) +
                  " cycle=" + platform::formatFixed(cycle, 1) + "s"}));
    view->setHovered(false);
    view->setHovered(true);
    EXPECT_EQ(lines.size(), 2u);

    ::unsetenv("VORLANE_DEBUG");
    platform::rereadLoggingEnvironment();
    view->setHovered(false);
    view->setHovered(true);
    EXPECT_EQ(lines.size(), 2u);
    if (saved) {
        ::setenv("VORLANE_DEBUG", saved->c_str(), 1);
    }
    platform::rereadLoggingEnvironment();
    platform::setDebugLogSink(previous);
}

} // namespace
} // namespace vorlane
