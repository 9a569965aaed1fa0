// The review view of a received file: the header, a line per part (a box for each part offered),
// value lines only at the values detail, the two buttons and the boxes over the selection.
#include "Vorlane/Presets/SharedConfigImportReviewView.h"

#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace vorlane {
namespace {

using test_support::part;
using ::testing::ElementsAre;

SharedConfigReviewedValue value(std::string name, std::optional<std::string> here,
                                std::string inFile) {
    return SharedConfigReviewedValue{{"e", name}, name, std::move(here), std::move(inFile)};
}

SharedConfigImportReviewRow row(std::string id, std::string title, bool isHere,
                                std::vector<SharedConfigReviewedValue> values,
                                std::optional<std::string> parent = std::nullopt,
                                bool binds = false) {
    SharedConfigImportReviewRow result;
    result.id = std::move(id);
    result.title = std::move(title);
    result.parentTitle = std::move(parent);
    result.isHere = isHere;
    result.bindsKeyCombination = binds;
    result.values = std::move(values);
    return result;
}

// Clock (three values, one unchanged), its Advanced subpage, Keys (binds a key, offered
// unchecked) and a part this computer lacks.
SharedConfigImportReview review(SharedConfigAuthorWords words = {"Gift", "Eve", "Sets the clock"}) {
    return SharedConfigImportReview(
        {row("clock", "Clock", true,
             {value("On", "true", "false"), value("Size", "2", "2"),
              value("Face", std::nullopt, "round")}),
         row("clock/advanced", "Advanced", true, {value("Ratio", "0.25", "0.75")}, "Clock"),
         row("keys", "Keys", true, {value("Open", "option+o", "command+q")}, std::nullopt, true),
         row("zed", "Zed", false, {})},
        {}, std::move(words));
}

SharedConfigPartSelection offer() {
    return SharedConfigPartSelection(
        {part("clock", {}), part("clock/advanced", {}), part("keys", {})},
        {"clock", "clock/advanced"});
}

std::string shownText(QWidget* view) {
    if (auto* label = qobject_cast<QLabel*>(view)) {
        return label->accessibleName().isEmpty() ? label->text().toStdString()
                                                 : label->accessibleName().toStdString();
    }
    // A box's line: its title beside it.
    const auto labels = view->findChildren<QLabel*>();
    return labels.isEmpty() ? std::string() : labels.front()->text().toStdString();
}

std::map<std::string, bool> boxStates(const SharedConfigImportReviewView& view) {
    std::map<std::string, bool> states;
    for (const auto& [id, box] : view.boxes()) {
        states[id] = box->isChecked();
    }
    return states;
}

class SharedConfigImportReviewViewTest : public test_support::GuiTestSuite {};

TEST_F(SharedConfigImportReviewViewTest, EachRowHasAPartLineAndValueLinesOnlyAtTheValuesDetail) {
    const std::vector<std::string> partLines{
        "Clock: 2 values would change",
        "Clock > Advanced: 1 value would change",
        "Keys: 1 value would change, and it binds keys this computer answers to, so it opens "
        "deselected",
        "Zed: this computer does not have it, so nothing under it will be applied",
    };
    const auto parts = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::parts, offer());
    EXPECT_EQ(parts->rowLines(), partLines);
    ASSERT_EQ(parts->lineViews().size(), 4u) << "one line per row";
    for (std::size_t i = 0; i < partLines.size(); ++i) {
        EXPECT_EQ(shownText(parts->lineViews()[i]), partLines[i]);
    }
    EXPECT_TRUE(parts->valueLines().empty());

    const auto values = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::partsAndValues, offer());
    EXPECT_EQ(values->rowLines(), partLines) << "whatever the detail";
    ASSERT_EQ(values->lineViews().size(), 9u);
    std::vector<std::string> shown;
    for (auto* line : values->lineViews()) {
        shown.push_back(shownText(line));
    }
    EXPECT_THAT(shown, ElementsAre(partLines[0], "On: true becomes false", "Size: 2",
                                   "Face: nothing set becomes round", partLines[1],
                                   "Ratio: 0.25 becomes 0.75", partLines[2],
                                   "Open: option+o becomes command+q", partLines[3]));
    // A value that stays as it is reads in the secondary colour, a change in the label colour.
    const auto colour = [&](std::size_t index) {
        return values->lineViews()[index]->palette().color(QPalette::WindowText);
    };
    const QColor secondary = QApplication::palette().color(QPalette::PlaceholderText);
    EXPECT_EQ(colour(2), secondary);
    EXPECT_NE(colour(1), secondary);
    EXPECT_NE(colour(3), secondary);
}

TEST_F(SharedConfigImportReviewViewTest, OnlyOfferedPartsHaveBoxesCheckedAsTheSelectionSays) {
    const auto view = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::parts, offer());
    EXPECT_EQ(boxStates(*view), (std::map<std::string, bool>{
                                    {"clock", true}, {"clock/advanced", true}, {"keys", false}}));
    // The missing part is a plain line, bold only when it changes something.
    auto* missing = qobject_cast<QLabel*>(view->lineViews()[3]);
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(missing->font().bold());

    // A part not offered that changes something shows bold.
    const SharedConfigPartSelection withoutClock({part("keys", {})}, {});
    const auto other = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::parts, withoutClock);
    EXPECT_EQ(other->boxes().size(), 1u);
    auto* clockLine = qobject_cast<QLabel*>(other->lineViews()[0]);
    ASSERT_NE(clockLine, nullptr);
    EXPECT_TRUE(clockLine->font().bold());
}

TEST_F(SharedConfigImportReviewViewTest, AClickChangesOnlyThatPartAndTheButtonsChangeEveryBox) {
    const auto view = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::parts, offer());
    view->boxes().at("clock/advanced")->click();
    EXPECT_EQ(view->selection().checkedIDs(), std::set<std::string>{"clock"});
    EXPECT_EQ(boxStates(*view), (std::map<std::string, bool>{
                                    {"clock", true}, {"clock/advanced", false}, {"keys", false}}));
    view->boxes().at("keys")->click();
    EXPECT_EQ(view->selection().checkedIDs(), (std::set<std::string>{"clock", "keys"}));

    view->deselectAllButton().click();
    EXPECT_TRUE(view->selection().checkedIDs().empty());
    EXPECT_EQ(boxStates(*view), (std::map<std::string, bool>{
                                    {"clock", false}, {"clock/advanced", false}, {"keys", false}}));

    view->selectAllButton().click();
    EXPECT_EQ(view->selection().checkedIDs(),
              (std::set<std::string>{"clock", "clock/advanced", "keys"}));
    EXPECT_EQ(boxStates(*view), (std::map<std::string, bool>{
                                    {"clock", true}, {"clock/advanced", true}, {"keys", true}}));
    EXPECT_EQ(view->selection().parts(), offer().parts());
}

TEST_F(SharedConfigImportReviewViewTest, AClickOnAPartsWrappingTitleClicksItsBox) {
    const auto view = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::parts, offer());
    auto* title = view->lineViews()[0]->findChild<QLabel*>();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->wordWrap());
    const QPointF inside(1, 1);
    QMouseEvent press(QEvent::MouseButtonPress, inside, title->mapToGlobal(inside), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, title->mapToGlobal(inside),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(title, &press);
    QApplication::sendEvent(title, &release);
    EXPECT_FALSE(view->boxes().at("clock")->isChecked());
    EXPECT_EQ(view->selection().checkedIDs(), std::set<std::string>{"clock/advanced"});
}

TEST_F(SharedConfigImportReviewViewTest, TheHeaderSaysWhatTheFileSaysItIsOrThatItSaysNothing) {
    struct Case {
        SharedConfigAuthorWords words;
        std::vector<std::string> lines;
    };
    for (const auto& c : std::vector<Case>{
             {{"Gift", "Eve", "Sets the clock"}, {"Gift", "From Eve.", "Sets the clock"}},
             {{},
              {"This file gives itself no name.", "It names no author.",
               "It carries no description."}}}) {
        const auto view = SharedConfigImportReviewView::make(
            review(c.words), SharedConfigImportReviewDetail::parts, offer());
        EXPECT_EQ(view->headerLines(), c.lines);
        std::vector<std::string> shown;
        for (auto* label : view->view()->findChildren<QLabel*>()) {
            if (view->scrollView().isAncestorOf(label)) {
                continue;
            }
            shown.push_back(label->accessibleName().isEmpty()
                                ? label->text().toStdString()
                                : label->accessibleName().toStdString());
        }
        EXPECT_THAT(shown, ElementsAre(c.lines[0], c.lines[1], c.lines[2],
                                       "Nothing on your bar has changed yet.",
                                       "Deselect a part and the file will not touch it."));
    }
}

TEST_F(SharedConfigImportReviewViewTest, AReviewWithoutRowsShowsAnEmptyListAtItsFixedSize) {
    const auto view = SharedConfigImportReviewView::make(
        SharedConfigImportReview({}, {}, {}), SharedConfigImportReviewDetail::partsAndValues,
        SharedConfigPartSelection({}, {}));
    EXPECT_TRUE(view->lineViews().empty());
    EXPECT_TRUE(view->boxes().empty());
    EXPECT_EQ(view->view()->size(), QSize(460, 408));
    EXPECT_EQ(view->scrollView().height(), 220);
    EXPECT_EQ(view->scrollView().width(), 460 - 32);
    view->selectAllButton().click();
    EXPECT_TRUE(view->selection().checkedIDs().empty());
}

TEST_F(SharedConfigImportReviewViewTest, TheLinesTakeTheViewsWidthAndFollowItWhenItGrows) {
    const auto view = SharedConfigImportReviewView::make(
        review(), SharedConfigImportReviewDetail::partsAndValues, offer());
    QWidget& root = *view->view();
    const auto laidOutAt = [&root, &view](QSize size) {
        root.resize(size);
        root.show();
        QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        root.layout()->activate();
        QApplication::processEvents();
        int narrowest = 1 << 20;
        bool whole = true;
        for (auto* line : view->lineViews()) {
            auto* label = qobject_cast<QLabel*>(line);
            if (label == nullptr) {
                label = line->findChild<QLabel*>();
            }
            narrowest = std::min(narrowest, label->width());
            if (label->wordWrap() && label->height() < label->heightForWidth(label->width())) {
                whole = false;
            }
        }
        return std::tuple{narrowest, view->scrollView().height(), whole};
    };
    const auto [openedWidth, openedHeight, openedWhole] = laidOutAt(QSize(460, 408));
    // At its first size the lines are as wide as the list leaves them (no narrow column).
    EXPECT_GE(openedWidth, 340);
    EXPECT_GE(openedHeight, 220);
    EXPECT_TRUE(openedWhole);
    const auto [grownWidth, grownHeight, grownWhole] = laidOutAt(QSize(860, 640));
    EXPECT_GE(grownWidth, openedWidth + 350);
    EXPECT_GE(grownHeight, openedHeight + 200);
    EXPECT_TRUE(grownWhole);
    root.hide();
}

TEST_F(SharedConfigImportReviewViewTest, TheWidgetEndsWithTheViewAndAViewOutlivesItsWidget) {
    auto view = SharedConfigImportReviewView::make(review(), SharedConfigImportReviewDetail::parts,
                                                   offer());
    QPointer<QWidget> widget(view->view());
    view.reset();
    EXPECT_TRUE(widget.isNull());

    auto other = SharedConfigImportReviewView::make(review(), SharedConfigImportReviewDetail::parts,
                                                    offer());
    delete other->view();
    EXPECT_EQ(other->view(), nullptr);
    EXPECT_EQ(other->selection(), offer()) << "the choice stays readable";
}

} // namespace
} // namespace vorlane
