#include "Probes/Support/HistoryPageReadings.h"

#include "Platform/Scheduling/MainThread.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace vorlane::HistoryPageReadings {

struct HeldHistoryList::Held {
    QPointer<QWidget> view;
};

HeldHistoryList::HeldHistoryList(HistoryListView::Controls controls, Layout layout)
    : held_(std::make_unique<Held>()) {
    platform::assertMainThread("HeldHistoryList");
    auto& list = HistoryListView::make(std::move(controls));
    held_->view = &list.view();
    if (layout == Layout::fitted) {
        QWidget& view = list.view();
        view.ensurePolished();
        view.setGeometry(0, 0, view.sizeHint().width(), view.sizeHint().height());
        if (auto* stack = view.layout()) {
            stack->activate();
        }
    }
}

HeldHistoryList::~HeldHistoryList() {
    release();
}

HistoryListView* HeldHistoryList::list() const {
    return HistoryListView::of(held_->view.data());
}

QWidget* HeldHistoryList::view() const {
    return held_->view.data();
}

int HeldHistoryList::rowCount() const {
    const auto* shown = list();
    if (shown == nullptr) {
        return 0;
    }
    int rows = 0;
    for (auto* view : shown->rowViews()) {
        if (view != static_cast<QWidget*>(&shown->emptyLabel())) {
            ++rows;
        }
    }
    return rows;
}

void HeldHistoryList::previewRow(int index) {
    if (auto* shown = list()) {
        shown->previewRow(index);
    }
}

bool HeldHistoryList::clickApply() {
    platform::assertMainThread("HeldHistoryList.clickApply");
    auto* shown = list();
    if (shown == nullptr || shown->buttonRow().isHidden()) {
        return false;
    }
    shown->applyButton().click();
    return true;
}

void HeldHistoryList::release() {
    platform::assertMainThread("HeldHistoryList.release");
    // The view owns the list: deleting it runs the list's teardown here, on the main thread.
    delete held_->view.data();
    held_->view = nullptr;
}

} // namespace vorlane::HistoryPageReadings
