#include "Vorlane/SettingsWindow/SettingsListDrawing.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QLayout>
#include <QTableWidget>
#include <QWidget>

#include <memory>

namespace vorlane::SettingsListDrawing {

namespace {

QTableWidget* firstTable(QWidget& view) {
    for (QObject* child : view.children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget) {
            continue;
        }
        if (auto* table = qobject_cast<QTableWidget*>(widget)) {
            return table;
        }
        if (auto* nested = firstTable(*widget)) {
            return nested;
        }
    }
    return nullptr;
}

} // namespace

std::optional<DrawnList> draw(const SettingsList& declaration, const SettingsHostActions& actions,
                              bool withPicture) {
    platform::assertMainThread("SettingsListDrawing.draw");
    auto controls = SettingsListCatalog::controls(declaration.key, actions, {});
    if (!controls) {
        return std::nullopt;
    }
    auto& list = SettingsListView::make(declaration, std::move(*controls));
    // The view owns the list; taking the view ends both when this reading is done.
    std::unique_ptr<QWidget> view(&list.view());
    view->setGeometry(0, 0, view->sizeHint().width(), view->sizeHint().height());
    view->ensurePolished();
    if (auto* layout = view->layout()) {
        layout->activate();
    }
    DrawnList drawn;
    if (const auto* table = firstTable(*view)) {
        drawn.drawnRows = table->rowCount();
    }
    drawn.width = view->width();
    drawn.height = view->height();
    if (withPicture) {
        drawn.png = viewImagePNG(*view);
    }
    return drawn;
}

} // namespace vorlane::SettingsListDrawing
