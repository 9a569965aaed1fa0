/*
 * Builds a settings list off screen and reads its figures from the real widgets, and also draws a
 * picture of menu titles under headings. measure() makes the view through SettingsListView, lays
 * it out, reads its counts and first heights, then gives it its fitting size, lays it out again
 * and reads the final geometry. Because no window shows the widgets, layOut() must do by hand what
 * showing them would do, after each change of size.
 */
#include "Vorlane/SettingsWindow/SettingsListMeasure.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QMimeData>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include <utility>

namespace vorlane::SettingsListMeasure {

namespace {

// Polishing comes first because style and font affect the size hints the layout reads. Qt holds
// back resize events of hidden widgets, so they are delivered last, once the layout has set the
// sizes.
void layOut(QWidget& view) {
    view.ensurePolished();
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    deliverPendingResizes(view);
}

// Finds descendants at any depth, hidden ones included, with a parent before its own children.
template <class View> QList<View*> under(QWidget& view) {
    return view.findChildren<View*>(QString(), Qt::FindChildrenRecursively);
}

// Asks the list for the data a drag of row 0 would carry. A reorderable list with rows gives 1,
// its private type; one without rows gives 0, as there is no row to drag.
int dragFormatsOf(QWidget& view, QTableView& table) {
    if (!table.acceptDrops() || table.dragDropMode() == QAbstractItemView::NoDragDrop) {
        return 0;
    }
    const auto* list = SettingsListView::of(&view);
    const auto data = list ? list->pasteboardWriter(0) : nullptr;
    return data ? static_cast<int>(data->formats().size()) : 0;
}

bool showsText(QWidget& view, const std::string& message) {
    const QString wanted = QString::fromStdString(message);
    for (auto* label : under<QLabel>(view)) {
        // isVisibleTo asks whether the label would show if the view did; plain isVisible would be
        // false for a view that is not on screen.
        if (label->text() == wanted && label->isVisibleTo(&view)) {
            return true;
        }
    }
    return false;
}

} // namespace

std::optional<Measurement> measure(const SettingsList& declaration,
                                   const SettingsHostActions& actions,
                                   std::weak_ptr<SettingsListHost> listHost, bool withPicture) {
    platform::assertMainThread("SettingsListMeasure.measure");
    auto controls = SettingsListCatalog::controls(declaration.key, actions, std::move(listHost));
    if (!controls) {
        return std::nullopt;
    }
    auto& list = SettingsListView::make(declaration, std::move(*controls));
    // The view owns the list; taking the view ends both when the measuring is done.
    std::unique_ptr<QWidget> view(&list.view());
    layOut(*view);

    Measurement measured;
    const auto tables = under<QTableView>(*view);
    measured.tables = static_cast<int>(tables.size());
    // The list's table is itself a scroll area and the first widget in the layout, so `table` and
    // `scroll` are the same widget for this view.
    QTableView* table = tables.isEmpty() ? nullptr : tables.front();
    const auto scrolls = under<QAbstractScrollArea>(*view);
    QAbstractScrollArea* scroll = scrolls.isEmpty() ? nullptr : scrolls.front();
    if (table) {
        measured.rows = table->model() ? table->model()->rowCount() : 0;
        measured.accessibleName = table->accessibleName().toStdString();
        measured.dragFormats = dragFormatsOf(*view, *table);
    }
    for (auto* button : under<QAbstractButton>(*view)) {
        if (button->text() == QStringLiteral("Reset")) {
            ++measured.resetButtons;
        }
    }
    measured.emptyStateShown =
        declaration.emptyState && showsText(*view, declaration.emptyState->message);
    if (table && scroll) {
        // Taken at the first layout, before the view is given its fitting size below.
        measured.ceiling =
            Ceiling{static_cast<double>(table->verticalHeader()->defaultSectionSize()), 0.0,
                    static_cast<double>(scroll->height())};
    }

    const QSize fitting = view->sizeHint();
    view->setGeometry(0, 0, fitting.width(), fitting.height());
    // The new geometry reaches the children of an unshown view only through another pass; without
    // it the figures below would be those of the first layout.
    layOut(*view);
    if (table && scroll) {
        const auto* header = table->horizontalHeader();
        // The header's length adds up all row heights: ten rows of 30 give a table height of 300
        // even when the scroll area shows fewer.
        measured.geometry =
            Geometry{static_cast<double>(scroll->height()),
                     static_cast<double>(scroll->viewport()->height()),
                     header && !header->isHidden() ? static_cast<double>(header->height()) : 0.0,
                     static_cast<double>(table->verticalHeader()->length()),
                     static_cast<double>(table->verticalHeader()->defaultSectionSize()),
                     table->model() ? table->model()->rowCount() : 0};
    }
    measured.width = view->width();
    measured.height = view->height();
    if (withPicture) {
        measured.png = viewImagePNG(*view);
    }
    return measured;
}

MenuSectionsPicture
menuSectionsPicture(const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
    platform::assertMainThread("SettingsListMeasure.menuSectionsPicture");
    // The column lives on the stack and, as parent of the labels added to its layout, deletes them
    // on return.
    QWidget column;
    auto* stack = new QVBoxLayout(&column);
    stack->setContentsMargins(12, 12, 12, 12);
    stack->setSpacing(10);
    QFont bold = QApplication::font();
    bold.setPointSizeF(12);
    bold.setBold(true);
    for (const auto& [heading, lines] : sections) {
        auto* title = new QLabel(QString::fromStdString(heading));
        title->setFont(bold);
        stack->addWidget(title, 0, Qt::AlignLeft);
        for (const auto& line : lines) {
            stack->addWidget(new QLabel(QString::fromStdString("  " + line)), 0, Qt::AlignLeft);
        }
    }
    const QSize fitting = column.sizeHint();
    column.setGeometry(0, 0, fitting.width(), fitting.height());
    layOut(column);
    MenuSectionsPicture picture;
    // Checked before drawing, so empty bounds and a failed encoding are told apart in `failure`.
    if (column.width() <= 0 || column.height() <= 0) {
        picture.failure = "could not render";
        return picture;
    }
    picture.png = viewImagePNG(column);
    if (!picture.png) {
        picture.failure = "could not encode png";
    }
    return picture;
}

} // namespace vorlane::SettingsListMeasure
