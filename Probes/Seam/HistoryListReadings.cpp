/*
 * Reads a history list straight from its live widgets, and works it by clicking Apply or laying it
 * out. The plain readings take the widgets as they stand, so sizes, button places and pictures
 * depend on the layout run before them. The fitting functions supply that layout for a list or
 * view that no window shows. HeldList makes such a list and ends it by deleting its view.
 */
#include "Probes/Seam/HistoryListReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QWidget>

namespace vorlane::HistoryListReadings {

// The row views can include the empty label, which is told apart by address and not counted: the
// label alone gives 0, three rows give 3.
int rowCount(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::rowCount");
    int rows = 0;
    for (auto* view : list.rowViews()) {
        if (view != static_cast<QWidget*>(&list.emptyLabel())) {
            ++rows;
        }
    }
    return rows;
}

std::vector<bool> markedRows(const HistoryListView& list) {
    const int rows = rowCount(list);
    std::vector<bool> marked;
    marked.reserve(static_cast<std::size_t>(rows));
    // Indices run over the counted rows only, so the empty label never gets an entry and an empty
    // list gives an empty vector.
    for (int index = 0; index < rows; ++index) {
        marked.push_back(list.isRowMarked(index));
    }
    return marked;
}

std::string applyTitle(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::applyTitle");
    return list.applyButton().text().toStdString();
}

bool applyTakesClicks(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::applyTakesClicks");
    const auto& apply = list.applyButton();
    // isHidden reads the button's own flag; isVisible would also be false whenever no window shows
    // the list.
    return apply.isEnabled() && !apply.isHidden();
}

bool buttonRowHidden(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::buttonRowHidden");
    return list.buttonRow().isHidden();
}

void clickApply(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::clickApply");
    // Qt ignores click() on a disabled button, but a hidden one that is enabled still acts on it.
    list.applyButton().click();
}

void fitAtOrigin(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::fitAtOrigin");
    QWidget& view = list.view();
    // The size hint depends on the style and the layout, so both are brought up to date before it
    // is read.
    view.ensurePolished();
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    view.move(0, 0);
    view.resize(view.sizeHint());
    if (auto* layout = view.layout()) {
        layout->activate();
    }
}

std::optional<std::vector<std::uint8_t>> picturePNG(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::picturePNG");
    return viewImagePNG(list.view());
}

std::optional<std::vector<std::uint8_t>> fittedPicturePNG(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::fittedPicturePNG");
    QWidget& view = list.view();
    // The fitting changes the live view, so its geometry is kept first and put back even when the
    // drawing gives none.
    const QRect kept = view.geometry();
    fitAtOrigin(list);
    auto png = viewImagePNG(view);
    view.setGeometry(kept);
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    return png;
}

namespace {

void layOutSubtree(QWidget& widget) {
    deliverPendingResizes(widget);
    // A child laid out at its final size may ask its parents for another pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

// Recurses through the widget children and skips other objects, such as layouts. Places are mapped
// to the root, not the direct parent: a button at (10, 5) in a row at (0, 40) is reported at (10,
// 45). Hidden buttons are listed too.
void collectButtons(const QWidget& root, const QWidget& view, std::vector<ButtonPlace>& found) {
    for (const QObject* child : view.children()) {
        const auto* subview = qobject_cast<const QWidget*>(child);
        if (subview == nullptr) {
            continue;
        }
        if (const auto* button = qobject_cast<const QAbstractButton*>(subview)) {
            const QPoint origin = button->mapTo(&root, QPoint(0, 0));
            found.push_back({button->text().toStdString(), double(origin.x()), double(origin.y()),
                             double(button->width()), double(button->height())});
        }
        collectButtons(root, *subview, found);
    }
}

} // namespace

void layOutWholeAtOrigin(QWidget& view) {
    platform::assertMainThread("HistoryListReadings::layOutWholeAtOrigin");
    view.ensurePolished();
    // The first pass settles the children so that the size hint is current; the second lays them
    // out within the size taken from it.
    layOutSubtree(view);
    view.setGeometry(0, 0, view.sizeHint().width(), view.sizeHint().height());
    layOutSubtree(view);
}

std::optional<std::vector<std::uint8_t>> fittedPictureEnding(QWidget* view) {
    platform::assertMainThread("HistoryListReadings::fittedPictureEnding");
    // Takes ownership at once, so the view and its children are deleted on return, after the
    // picture is made. The caller must not use or delete the view afterwards.
    const std::unique_ptr<QWidget> ending(view);
    if (!ending) {
        return std::nullopt;
    }
    layOutWholeAtOrigin(*ending);
    return viewImagePNG(*ending);
}

ViewSize viewSize(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::viewSize");
    return {double(list.view().width()), double(list.view().height())};
}

std::vector<ButtonPlace> buttonsUnder(const QWidget& view) {
    platform::assertMainThread("HistoryListReadings::buttonsUnder");
    std::vector<ButtonPlace> found;
    collectButtons(view, view, found);
    return found;
}

struct HeldList::Held {
    // Turns null by itself if the view is destroyed elsewhere, so the hold never deletes it twice.
    QPointer<QWidget> view;
};

HeldList::HeldList(HistoryListView::Controls controls, bool fitted)
    : held_(std::make_unique<Held>()) {
    platform::assertMainThread("HistoryListReadings::HeldList");
    auto& list = HistoryListView::make(std::move(controls));
    // Only the view is kept, since it owns the list; list() looks the list up from it on each
    // call.
    held_->view = &list.view();
    if (fitted) {
        QWidget& view = list.view();
        view.ensurePolished();
        view.setGeometry(0, 0, view.sizeHint().width(), view.sizeHint().height());
        if (auto* stack = view.layout()) {
            stack->activate();
        }
    }
}

HeldList::~HeldList() {
    release();
}

HistoryListView* HeldList::list() const {
    return HistoryListView::of(held_->view.data());
}

// May be called again: the pointer is null after the first call and deleting null does nothing,
// which the destructor relies on after an explicit release.
void HeldList::release() {
    platform::assertMainThread("HistoryListReadings::HeldList::release");
    // The view owns the list: deleting it runs the list's teardown here, on the main thread.
    delete held_->view.data();
    held_->view = nullptr;
}

} // namespace vorlane::HistoryListReadings
