#include "Vorlane/SettingsWindow/SettingsFormGridView.h"

#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QGridLayout>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vorlane {
namespace {

using namespace SettingsFormGridView;

class SettingsFormGridViewTest : public test_support::GuiTestSuite {};

// A view whose fitting width is exactly `width`.
class SizedView : public QWidget {
public:
    explicit SizedView(int width) : width_(width) {}
    // A plain widget with no layout has an invalid size hint, so the width has to be supplied here
    // for the column to measure. The height of 20 plays no part in the checks.
    QSize sizeHint() const override { return {width_, 20}; }

private:
    int width_;
};

// The widget starts without a parent. Once placed in a page's grid it belongs to that page's
// content and is destroyed with it.
QWidget* viewOfWidth(int width) {
    return new SizedView(width);
}

TEST_F(SettingsFormGridViewTest, ControlColumnIsAtLeastTheMinimumAndAsWideAsItsWidestControl) {
    // No page is built in this test, so nothing would adopt the controls; this vector owns them
    // until the checks are done.
    std::vector<std::unique_ptr<QWidget>> keep;
    auto sized = [&](int width) {
        keep.push_back(std::make_unique<SizedView>(width));
        return keep.back().get();
    };
    struct Case {
        std::vector<FormRow> formRows;
        int width;
    };
    // A control of 100 is raised to the minimum of 160, while 220 is kept as it is. With 230 and
    // 100 the wider one wins. A matrix header of 300 counts towards the width, but the matrix data
    // cells of 400 do not.
    const Case cases[] = {
        {{}, 160},
        {{SectionHeader{"General"}, MatrixData{"Row", sized(400)}, Caption{"Wide words"}}, 160},
        {{Labeled{"Size", sized(100)}}, 160},
        {{Labeled{"Size", sized(220)}}, 220},
        {{ControlColumn{sized(230)}, Labeled{"Size", sized(100)}}, 230},
        {{MatrixHeader{sized(300)}}, 300},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(controlColumnWidth(c.formRows), c.width);
    }
}

// Pixel widths vary with the font, so only their order is checked. Adding shorter texts to the
// longest one must leave the result unchanged.
TEST_F(SettingsFormGridViewTest, LabelColumnFitsTheWidestText) {
    EXPECT_EQ(labelColumnWidth({}), 0);
    const int narrow = labelColumnWidth({"Size:"});
    const int wide = labelColumnWidth({"Scroll sensitivity:"});
    EXPECT_GT(narrow, 0);
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(labelColumnWidth({"Size:", "Scroll sensitivity:", "Gap"}), wide);
}

// The content owns the widgets built into it. The grid pointer is borrowed and stays null until a
// test looks it up after the build, which must happen before labelAt is called.
struct BuiltPage {
    QWidget content;
    QGridLayout* grid = nullptr;

    QLabel* labelAt(int row, int column) const {
        auto* item = grid->itemAtPosition(row, column);
        // Null covers both an empty cell and a cell that holds something other than a label.
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    }
};

TEST_F(SettingsFormGridViewTest, BuildsLabelsHeadersAndCaptionsInTheirColumns) {
    BuiltPage page;
    auto* control = viewOfWidth(120);
    auto* matrixCells = viewOfWidth(90);
    const std::vector<FormRow> formRows = {
        SectionHeader{"Scrolling"},
        Labeled{"Scroll sensitivity", control},
        Caption{"How far one notch of the wheel moves the bar's items, from a gentle nudge to a "
                "whole page at once."},
        SectionHeader{"Corners"},
        MatrixData{"Top left", matrixCells},
    };
    build("Behaviour", formRows, {"Scroll sensitivity:", "Top left"}, page.content);
    page.grid = page.content.findChild<QGridLayout*>();
    ASSERT_NE(page.grid, nullptr);

    auto* title = page.content.findChild<QLabel*>("settings.form.title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Behaviour");

    // One grid row for each form row; the page title is found by name and takes no row here.
    ASSERT_EQ(page.grid->rowCount(), 5);
    auto* first = page.labelAt(0, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "Scrolling");
    // The first header sits flush with the top, while the later one in row 3 gets the extra space
    // above it.
    EXPECT_EQ(first->contentsMargins().top(), 0);
    int row, column, rowSpan, columnSpan;
    page.grid->getItemPosition(page.grid->indexOf(first), &row, &column, &rowSpan, &columnSpan);
    EXPECT_EQ(columnSpan, 2);
    EXPECT_EQ(page.labelAt(3, 0)->text(), "Corners");
    EXPECT_EQ(page.labelAt(3, 0)->contentsMargins().top(), spaceAboveSectionHeader);

    // A labelled row gains a colon that its form row did not have, whereas the matrix row "Top
    // left" keeps its text as given.
    EXPECT_EQ(page.labelAt(1, 0)->text(), "Scroll sensitivity:");
    EXPECT_EQ(page.grid->itemAtPosition(1, 1)->widget(), control);
    EXPECT_EQ(page.labelAt(4, 0)->text(), "Top left");
    EXPECT_EQ(page.grid->itemAtPosition(4, 1)->widget(), matrixCells);

    auto* caption = page.labelAt(2, 1);
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->objectName(), captionIdentifier());
    // The controls here are 120 and 90 wide, both under the minimum, so the caption takes the
    // minimum width and its height follows from wrapping at that width.
    EXPECT_EQ(caption->width(), minimumControlColumnWidth);
    EXPECT_EQ(caption->height(), caption->heightForWidth(minimumControlColumnWidth));
    EXPECT_GT(caption->height(), 2 * caption->fontMetrics().height()); // wrapped
    EXPECT_TRUE(page.grid->itemAtPosition(2, 1)->alignment() & Qt::AlignTop);

    EXPECT_EQ(page.grid->columnMinimumWidth(1), minimumControlColumnWidth);
    EXPECT_EQ(page.grid->columnMinimumWidth(0),
              labelColumnWidth({"Scroll sensitivity:", "Top left"}));
}

// The label texts are passed separately from the rows, so a label whose row is absent still widens
// the column and the controls keep their place when rows come and go.
TEST_F(SettingsFormGridViewTest, LabelColumnKeepsTheWidthOfHiddenRowsAndIsEmptyWithoutLabels) {
    BuiltPage withHidden;
    build("Page", {Labeled{"Size", viewOfWidth(50)}}, {"Size:", "A much longer hidden label:"},
          withHidden.content);
    withHidden.grid = withHidden.content.findChild<QGridLayout*>();
    EXPECT_EQ(withHidden.grid->columnMinimumWidth(0),
              labelColumnWidth({"A much longer hidden label:"}));

    BuiltPage unlabelled;
    build("Page", {SectionHeader{"Only"}, ControlColumn{viewOfWidth(250)}, Caption{"Words"}}, {},
          unlabelled.content);
    unlabelled.grid = unlabelled.content.findChild<QGridLayout*>();
    // No label texts gives a label column of 0, and the control of 250 exceeds the minimum and
    // sets the other column.
    EXPECT_EQ(unlabelled.grid->columnMinimumWidth(0), 0);
    EXPECT_EQ(unlabelled.grid->columnMinimumWidth(1), 250);
    EXPECT_EQ(unlabelled.labelAt(2, 1)->width(), 250); // captions wrap at the control column

    BuiltPage empty;
    build("Empty", {}, {"Size:"}, empty.content);
    empty.grid = empty.content.findChild<QGridLayout*>();
    // A page without rows still gets its grid and its title.
    EXPECT_EQ(empty.grid->count(), 0);
    EXPECT_NE(empty.content.findChild<QLabel*>("settings.form.title"), nullptr);
}

} // namespace
} // namespace vorlane
