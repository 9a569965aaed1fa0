#include "Vorlane/SettingsWindow/HistoryListReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

namespace vorlane::HistoryListReadings {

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
    return apply.isEnabled() && !apply.isHidden();
}

bool buttonRowHidden(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::buttonRowHidden");
    return list.buttonRow().isHidden();
}

void clickApply(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::clickApply");
    list.applyButton().click();
}

void fitAtOrigin(const HistoryListView& list) {
    platform::assertMainThread("HistoryListReadings::fitAtOrigin");
    QWidget& view = list.view();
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
    const QRect kept = view.geometry();
    fitAtOrigin(list);
    auto png = viewImagePNG(view);
    view.setGeometry(kept);
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    return png;
}

struct HeldList::Held {
    QPointer<QWidget> view;
};

HeldList::HeldList(HistoryListView::Controls controls, bool fitted)
    : held_(std::make_unique<Held>()) {
    platform::assertMainThread("HistoryListReadings::HeldList");
    auto& list = HistoryListView::make(std::move(controls));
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

void HeldList::release() {
    platform::assertMainThread("HistoryListReadings::HeldList::release");
    // The view owns the list: deleting it runs the list's teardown here, on the main thread.
    delete held_->view.data();
    held_->view = nullptr;
}

} // namespace vorlane::HistoryListReadings
