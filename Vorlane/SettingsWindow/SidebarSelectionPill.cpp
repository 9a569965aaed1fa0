#include "Vorlane/SettingsWindow/SidebarSelectionPill.h"

#include "Platform/Faults/PlantedFault.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace vorlane::SidebarSelectionPill {

namespace {

// Planted: the pill grown unevenly, 8 points more on its right than on its left.
constexpr std::string_view pillUnevenFault = "sidebar-pill-uneven";
// Planted: the selection draws no pill at all.
constexpr std::string_view pillMissingFault = "sidebar-pill-missing";

// The drawn text of a label that shows one, in the viewport's coordinates.
QRectF labelTextRect(const QLabel& label, const QWidget& viewport) {
    const QString text = label.text();
    if (text.isEmpty() || label.isHidden()) {
        return {};
    }
    const QRect contents = label.contentsRect();
    const QFontMetricsF metrics(label.font());
    const QPointF origin = label.mapTo(&viewport, contents.topLeft());
    const double height = metrics.height();
    const double top = origin.y() + std::max(0.0, (contents.height() - height) / 2);
    return {origin.x(), top, std::min<double>(metrics.horizontalAdvance(text), contents.width()),
            height};
}

class PillDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The rectangle of the text a row draws (or its cell's labels draw), in the list's viewport
    // coordinates; empty when the row shows no text.
    QRectF textRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    // That rectangle grown by the paddings, kept within the row.
    QRectF pillRect(const QStyleOptionViewItem& option, const QModelIndex& index) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

QRectF PillDelegate::textRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // A result's two lines are labels of a cell standing over the row.
    if (const QWidget* cell = view ? view->indexWidget(index) : nullptr) {
        QRectF united;
        for (const auto* label : cell->findChildren<QLabel*>()) {
            const QRectF rect = labelTextRect(*label, *view->viewport());
            if (!rect.isEmpty()) {
                united = united.isEmpty() ? rect : united.united(rect);
            }
        }
        return united;
    }
    QStyleOptionViewItem item(option);
    initStyleOption(&item, index);
    if (item.text.isEmpty()) {
        return {};
    }
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, option.widget);
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QFontMetricsF metrics(item.font);
    const double width = std::min<double>(metrics.horizontalAdvance(item.text),
                                          std::max(0, text.width() - 2 * margin));
    const double height = metrics.height();
    return {static_cast<double>(text.left() + margin), text.center().y() + 0.5 - height / 2, width,
            height};
}

QRectF PillDelegate::pillRect(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const QRectF text = textRect(option, index);
    if (text.isEmpty()) {
        return {};
    }
    const double right = sidePadding + (platform::plantedFault(pillUnevenFault) ? 6 : 0);
    const QRectF grown = text.adjusted(-sidePadding, -endPadding, right, endPadding);
    // Within the row's height; sideways it may reach into a tree's indentation left of the item.
    const QRectF row(0, option.rect.top(), option.rect.right() + 1, option.rect.height());
    return grown.intersected(row);
}

void PillDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    QStyleOptionViewItem plain(option);
    const bool selected = option.state & QStyle::State_Selected;
    plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    if (selected) {
        const QRectF pill = pillRect(option, index);
        if (!pill.isEmpty() && !platform::plantedFault(pillMissingFault)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing, true);
            const double radius = pill.height() / 2;
            QPainterPath path;
            path.addRoundedRect(pill, radius, radius);
            painter->fillPath(path,
                              QApplication::palette().color(QPalette::Active, QPalette::Highlight));
            painter->restore();
        }
        const QColor onPill =
            QApplication::palette().color(QPalette::Active, QPalette::HighlightedText);
        plain.palette.setColor(QPalette::Text, onPill);
        plain.palette.setColor(QPalette::WindowText, onPill);
    }
    QStyledItemDelegate::paint(painter, plain, index);
}

} // namespace

QAbstractItemDelegate* make(QAbstractItemView* list) {
    // The style's own selection (a tree's branch area included) draws in the list's selection
    // color: none, so that only the pill, in the application's, marks the row.
    QPalette palette = list->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
    }
    list->setPalette(palette);
    return new PillDelegate(list);
}

} // namespace vorlane::SidebarSelectionPill
