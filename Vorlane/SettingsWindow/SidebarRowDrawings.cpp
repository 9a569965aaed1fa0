#include "Vorlane/SettingsWindow/SidebarRowDrawings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace vorlane::SidebarRowDrawings {

namespace {

int depthOf(const QTreeWidgetItem& item) {
    int level = 0;
    for (const auto* parent = item.parent(); parent; parent = parent->parent()) {
        ++level;
    }
    return level;
}

// The sidebar drawn over the window's own background, one pixel a point.
QImage drawnSidebar(QWidget& view) {
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(view.palette().color(QPalette::Window));
    view.render(&image);
    return image;
}

std::vector<platform::SRGBColor> lineOf(const QImage& image, int y) {
    std::vector<platform::SRGBColor> line;
    if (y < 0 || y >= image.height()) {
        return line;
    }
    line.reserve(static_cast<std::size_t>(image.width()));
    for (int x = 0; x < image.width(); ++x) {
        const QColor color = QColor::fromRgba(image.pixel(x, y));
        line.push_back({color.redF(), color.greenF(), color.blueF(), color.alphaF()});
    }
    return line;
}

void settle(QWidget& view, QTreeWidget& outline) {
    deliverPendingResizes(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(view);
    outline.doItemsLayout();
}

} // namespace

void drawOutlineRows(std::shared_ptr<const SettingsHostModel> model, int height,
                     const std::function<void(const RowDrawing&)>& read,
                     const std::string& pictureTitle,
                     const std::function<void(std::vector<std::uint8_t> png)>& picture) {
    platform::assertMainThread("SidebarRowDrawings::drawOutlineRows");
    SidebarViewController sidebar(std::move(model));
    QWidget& view = sidebar.view();
    view.setGeometry(0, 0, sidebar.fittingSidebarWidth(), height);
    auto& outline = static_cast<QTreeWidget&>(sidebar.outline());
    settle(view, outline);
    // The text starts the style's focus margin inside the rectangle the item view gives it.
    const int textMargin = outline.style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    const QFontMetricsF metrics(outline.font());
    for (QTreeWidgetItemIterator it(&outline); *it; ++it) {
        QTreeWidgetItem* item = *it;
        outline.clearSelection();
        outline.scrollToItem(item);
        settle(view, outline);
        const QRect rect = outline.visualItemRect(item);
        if (rect.height() <= 0 || view.width() <= 0 || view.height() <= 0) {
            continue;
        }
        const QPoint topLeft = outline.viewport()->mapTo(&view, rect.topLeft());
        const int midY = outline.viewport()->mapTo(&view, rect.center()).y();
        RowDrawing drawing;
        drawing.title = item->text(0).toStdString();
        drawing.level = depthOf(*item);
        drawing.hasChildren = item->childCount() > 0;
        drawing.labelMinX = topLeft.x() + textMargin;
        drawing.labelMaxX = drawing.labelMinX + metrics.horizontalAdvance(item->text(0));
        drawing.unselectedLine = lineOf(drawnSidebar(view), midY);
        outline.setCurrentItem(item, 0, QItemSelectionModel::ClearAndSelect);
        drawing.selectedLine = lineOf(drawnSidebar(view), midY);
        if (drawing.unselectedLine.empty() || drawing.selectedLine.empty()) {
            continue;
        }
        read(drawing);
    }
    if (!picture) {
        return;
    }
    for (QTreeWidgetItemIterator it(&outline); *it; ++it) {
        if ((*it)->text(0).toStdString() == pictureTitle) {
            outline.setCurrentItem(*it, 0, QItemSelectionModel::ClearAndSelect);
            outline.scrollToItem(*it);
            settle(view, outline);
            break;
        }
    }
    const QImage image = drawnSidebar(view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") && !bytes.isEmpty()) {
        picture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
}

} // namespace vorlane::SidebarRowDrawings
