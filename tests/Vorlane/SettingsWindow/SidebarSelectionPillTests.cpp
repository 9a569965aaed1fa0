// The sidebar's selection pill as both of its lists draw it: only a span around the selected
// row's text changes when the row is selected, running 8 points beyond the text's ink on either
// side with rounded ends, in the selection color although the window is not active.
#include "Vorlane/SettingsWindow/SidebarSelectionPill.h"

#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

class SidebarSelectionPillTest : public test_support::GuiTestSuite {
protected:
    std::shared_ptr<const SettingsHostModel> model() {
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"alpha",
                         "Alpha",
                         {SettingsSection{
                             "Scrolling",
                             {toggle("Justify items", "justifyItems"), toggle("Wheel", "wheel")}}},
                         {}},
            "com.example.alpha"});
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"beta", "Beta", {SettingsSection{"Look", {toggle("Tint", "tint")}}}, {}},
            "com.example.beta"});
        return std::make_shared<const SettingsHostModel>(
            registry, std::vector<std::string>{}, std::vector<std::string>{},
            SettingsHostPages::none(), SettingsHostModel::SettingValue{});
    }

    static QImage drawn(QAbstractItemView& list) {
        QImage image(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        list.viewport()->render(&image);
        return image;
    }

    static bool differs(QRgb a, QRgb b) {
        return std::abs(qRed(a) - qRed(b)) > 12 || std::abs(qGreen(a) - qGreen(b)) > 12 ||
               std::abs(qBlue(a) - qBlue(b)) > 12;
    }

    struct Span {
        int first = -1;
        int last = -1;
    };

    // The columns of line y where the two pictures differ.
    static Span changedColumns(const QImage& before, const QImage& after, int y) {
        Span span;
        for (int x = 0; x < before.width(); ++x) {
            if (differs(before.pixel(x, y), after.pixel(x, y))) {
                span.first = span.first < 0 ? x : span.first;
                span.last = x;
            }
        }
        return span;
    }

    // The columns between top and bottom holding any pixel unlike the background at the left.
    static Span inkColumns(const QImage& image, int top, int bottom) {
        Span span;
        const QRgb ground = image.pixel(0, (top + bottom) / 2);
        for (int x = 0; x < image.width(); ++x) {
            for (int y = std::max(0, top); y < std::min(image.height(), bottom); ++y) {
                if (differs(image.pixel(x, y), ground)) {
                    span.first = span.first < 0 ? x : span.first;
                    span.last = x;
                    break;
                }
            }
        }
        return span;
    }

    static int changedRows(const QImage& before, const QImage& after, int x, int top, int bottom) {
        int rows = 0;
        for (int y = std::max(0, top); y < std::min(before.height(), bottom); ++y) {
            rows += differs(before.pixel(x, y), after.pixel(x, y)) ? 1 : 0;
        }
        return rows;
    }

    // Selecting `index` changes only the pill: checked against the row's ink.
    static void expectPill(QAbstractItemView& list, const QModelIndex& index) {
        list.clearSelection();
        list.setCurrentIndex(QModelIndex());
        list.selectionModel()->clearSelection();
        const QImage before = drawn(list);
        list.selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
        const QImage after = drawn(list);
        const QRect row = list.visualRect(index);
        ASSERT_FALSE(row.isEmpty());
        const Span ink = inkColumns(before, row.top(), row.bottom());
        ASSERT_GE(ink.first, 0) << "the row drew no text";
        const Span pill = changedColumns(before, after, row.center().y());
        ASSERT_GE(pill.first, 0) << "selecting the row changed nothing";
        // The ink starts a point or so inside the text's advance on either side.
        EXPECT_NEAR(ink.first - pill.first, SidebarSelectionPill::sidePadding, 2.5);
        EXPECT_NEAR(pill.last - ink.last, SidebarSelectionPill::sidePadding, 3.5);
        // Nothing outside the pill's span changed on any line of the row.
        for (int y = row.top(); y <= row.bottom(); ++y) {
            const Span line = changedColumns(before, after, y);
            if (line.first >= 0) {
                EXPECT_GE(line.first, pill.first - 1) << "line " << y;
                EXPECT_LE(line.last, pill.last + 1) << "line " << y;
            }
        }
        // Rounded ends: the pill is shorter at its very end than a few points in.
        const int inside = pill.first + static_cast<int>(SidebarSelectionPill::sidePadding) / 2;
        EXPECT_LT(changedRows(before, after, pill.first, row.top(), row.bottom() + 1),
                  changedRows(before, after, inside, row.top(), row.bottom() + 1));
        // The selection color of an active window, although this one never was.
        const QColor fill = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        const QRgb sample = after.pixel(inside, row.center().y());
        EXPECT_FALSE(differs(sample, fill.rgb())) << std::hex << sample << " " << fill.rgb();
        EXPECT_TRUE(differs(before.pixel(inside, row.center().y()), fill.rgb()))
            << "the pill is not told apart from the list's background";
    }

    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
};

TEST_F(SidebarSelectionPillTest, TheDestinationTreeDrawsAPillAroundTheSelectedTitle) {
    SidebarViewController sidebar(model());
    sidebar.view().resize(260, 400);
    deliverPendingResizes(sidebar.view());
    auto& outline = static_cast<QTreeWidget&>(sidebar.outline());
    ASSERT_GE(outline.topLevelItemCount(), 2);
    expectPill(outline, outline.model()->index(1, 0));
}

TEST_F(SidebarSelectionPillTest, TheResultsDrawAPillAroundBothLinesOfTheSelectedResult) {
    SidebarViewController sidebar(model());
    sidebar.view().resize(260, 400);
    sidebar.updateSearch("justify");
    deliverPendingResizes(sidebar.view());
    auto& results = static_cast<QListWidget&>(sidebar.resultsList());
    // A list that never showed lays its rows (and the cells over them) out only when asked.
    results.doItemsLayout();
    ASSERT_EQ(results.count(), 1);
    expectPill(results, results.model()->index(0, 0));
}

} // namespace
} // namespace vorlane
