#include "Vorlane/SettingsWindow/SidebarRowExtents.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

namespace vorlane::SidebarRowExtents {

namespace {

int depthOf(const QTreeWidgetItem& item) {
    int level = 0;
    for (const auto* parent = item.parent(); parent; parent = parent->parent()) {
        ++level;
    }
    return level;
}

std::vector<Row> rowsAt(SidebarViewController& sidebar, int width, int height) {
    QWidget& view = sidebar.view();
    view.setGeometry(0, 0, width, height);
    deliverPendingResizes(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(view);
    auto& outline = static_cast<QTreeWidget&>(sidebar.outline());
    outline.doItemsLayout();
    // The text starts the style's focus margin inside the rectangle the item view gives it.
    const int textMargin = outline.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const QFontMetricsF metrics(outline.font());
    std::vector<Row> rows;
    for (QTreeWidgetItemIterator it(&outline); *it; ++it) {
        const QRect rect = outline.visualItemRect(*it);
        if (rect.isEmpty()) {
            continue;
        }
        const QPoint left = outline.viewport()->mapTo(&outline, rect.topLeft());
        rows.push_back(Row{(*it)->text(0).toStdString(), depthOf(**it),
                           left.x() + textMargin + metrics.horizontalAdvance((*it)->text(0))});
    }
    return rows;
}

} // namespace

Widths measure(std::shared_ptr<const SettingsHostModel> model, int narrowWidth, int height) {
    platform::assertMainThread("SidebarRowExtents::measure");
    SidebarViewController sidebar(std::move(model));
    Widths widths;
    widths.columnWidth = sidebar.fittingSidebarWidth();
    widths.scrollerWidth = sidebar.outline().style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    widths.narrow = rowsAt(sidebar, narrowWidth, height);
    widths.fitted = rowsAt(sidebar, static_cast<int>(widths.columnWidth), height);
    return widths;
}

} // namespace vorlane::SidebarRowExtents
