#include "Vorlane/SettingsWindow/SettingsSearchWorking.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>

#include <algorithm>

namespace vorlane::SettingsSearchWorking {

namespace {

QListWidget& resultList(const SettingsSidebarController& controller) {
    return static_cast<QListWidget&>(controller.sidebar().resultsList());
}

void press(QWidget& widget, Key key) {
    const int code = key == Key::down        ? Qt::Key_Down
                     : key == Key::returnKey ? Qt::Key_Return
                                             : Qt::Key_Escape;
    QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

bool inside(const QWidget* focus, const QWidget& widget) {
    return focus && (focus == &widget || widget.isAncestorOf(focus));
}

bool takesFocus(const QWidget& widget) {
    if (widget.isEnabled() && widget.focusPolicy() != Qt::NoFocus) {
        return true;
    }
    const auto children = widget.findChildren<QWidget*>();
    return std::any_of(children.begin(), children.end(), [](const QWidget* child) {
        return child->isEnabled() && child->focusPolicy() != Qt::NoFocus;
    });
}

} // namespace

void layOutWindow(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsSearchWorking::layOutWindow");
    deliverPendingResizes(controller.window());
    // A child laid out at its final size may ask its parents for another pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(controller.window());
}

void type(const SettingsSidebarController& controller, const std::string& query) {
    platform::assertMainThread("SettingsSearchWorking::type");
    auto& field = static_cast<QLineEdit&>(controller.sidebar().searchField());
    const auto text = QString::fromStdString(query);
    if (field.text() == text) {
        controller.sidebar().updateSearch(query);
    } else {
        field.setText(text);
    }
    layOutWindow(controller);
}

bool clickResult(const SettingsSidebarController& controller, std::size_t row) {
    platform::assertMainThread("SettingsSearchWorking::clickResult");
    auto& list = resultList(controller);
    auto* item = list.item(static_cast<int>(row));
    if (!item) {
        return false;
    }
    list.setCurrentRow(static_cast<int>(row));
    list.scrollToItem(item);
    const QRect rect = list.visualItemRect(item);
    if (rect.isEmpty() || list.itemAt(rect.center()) != item) {
        return false;
    }
    // The row's cell takes no press of its own: the press goes on to the list's viewport.
    const QPointF point = rect.center();
    const QPointF global = list.viewport()->mapToGlobal(point);
    QMouseEvent press(QEvent::MouseButtonPress, point, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(list.viewport(), &release);
    layOutWindow(controller);
    return true;
}

void pressInField(const SettingsSidebarController& controller, Key key) {
    platform::assertMainThread("SettingsSearchWorking::pressInField");
    press(controller.sidebar().searchField(), key);
    layOutWindow(controller);
}

void pressInResults(const SettingsSidebarController& controller, Key key) {
    platform::assertMainThread("SettingsSearchWorking::pressInResults");
    press(controller.sidebar().resultsList(), key);
    layOutWindow(controller);
}

SearchState state(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsSearchWorking::state");
    auto& sidebar = controller.sidebar();
    const auto& field = static_cast<const QLineEdit&>(sidebar.searchField());
    SearchState reading;
    reading.fieldText = field.text().toStdString();
    reading.results = sidebar.results();
    reading.selectedResult = resultList(controller).currentRow();
    reading.resultsShown = sidebar.resultsList().isVisibleTo(&sidebar.view());
    reading.outlineShown = sidebar.outline().isVisibleTo(&sidebar.view());
    reading.selectedEntryID = sidebar.selectedEntryID();
    const QWidget* focus = controller.firstResponder();
    reading.focusOnResults = focus == &sidebar.resultsList();
    reading.focusInField = inside(focus, field);
    reading.pageScrollOffset = controller.detail().scrollOffset();
    return reading;
}

std::optional<ControlState> control(const SettingsSidebarController& controller,
                                    const std::string& extensionID, const std::string& key) {
    platform::assertMainThread("SettingsSearchWorking::control");
    const auto& controls = controller.detail().controlsByRowLabel();
    const auto found = controls.find({extensionID, key});
    if (found == controls.end() || !found->second) {
        return std::nullopt;
    }
    const QWidget& widget = *found->second;
    return ControlState{controller.detail().isControlVisible(extensionID, key),
                        inside(controller.firstResponder(), widget), takesFocus(widget)};
}

namespace {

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

} // namespace

void drawResultRows(std::shared_ptr<const SettingsHostModel> model, const std::string& query,
                    int height, const std::function<void(const ResultRowDrawing&)>& read,
                    long long selectedRow,
                    const std::function<void(std::vector<std::uint8_t> png)>& picture) {
    platform::assertMainThread("SettingsSearchWorking::drawResultRows");
    SidebarViewController sidebar(std::move(model));
    QWidget& view = sidebar.view();
    view.setGeometry(0, 0, sidebar.fittingSidebarWidth(), height);
    deliverPendingResizes(view);
    sidebar.updateSearch(query);
    deliverPendingResizes(view);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(view);
    auto& list = static_cast<QListWidget&>(sidebar.resultsList());
    // A list that never showed lays its rows out (and sets its scroll range) only when asked.
    list.doItemsLayout();
    for (int row = 0; row < list.count(); ++row) {
        auto* item = list.item(row);
        auto* cell = list.itemWidget(item);
        auto* control = cell ? cell->findChild<QLabel*>(QStringLiteral("controlLabel")) : nullptr;
        auto* path = cell ? cell->findChild<QLabel*>(QStringLiteral("pathLabel")) : nullptr;
        if (!control || !path) {
            continue;
        }
        list.clearSelection();
        list.scrollToItem(item);
        // The cells standing over the rows follow the scroll when the list lays out again.
        list.doItemsLayout();
        deliverPendingResizes(view);
        const QRect rect = list.visualItemRect(item);
        if (rect.height() <= 0) {
            continue;
        }
        const int midY = list.viewport()->mapTo(&view, rect.center()).y();
        const auto textWidth = [](const QLabel& label) {
            return QFontMetricsF(label.font()).horizontalAdvance(label.text());
        };
        const QRectF controlRect(control->mapTo(&view, QPoint(0, 0)), control->size());
        const QRectF pathRect(path->mapTo(&view, QPoint(0, 0)), path->size());
        ResultRowDrawing drawing;
        drawing.controlLabel = control->text().toStdString();
        drawing.pathLabel = path->text().toStdString();
        drawing.contentMinX = std::min(controlRect.left(), pathRect.left());
        drawing.contentMaxX = drawing.contentMinX + std::max(textWidth(*control), textWidth(*path));
        drawing.truncated = controlRect.width() + 0.5 < textWidth(*control) ||
                            pathRect.width() + 0.5 < textWidth(*path);
        drawing.unselectedLine = lineOf(drawnSidebar(view), midY);
        list.setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        drawing.selectedLine = lineOf(drawnSidebar(view), midY);
        if (drawing.unselectedLine.empty() || drawing.selectedLine.empty()) {
            continue;
        }
        read(drawing);
    }
    if (!picture) {
        return;
    }
    if (selectedRow >= 0 && selectedRow < list.count()) {
        list.setCurrentRow(static_cast<int>(selectedRow), QItemSelectionModel::ClearAndSelect);
        list.scrollToItem(list.item(static_cast<int>(selectedRow)));
        list.doItemsLayout();
        deliverPendingResizes(view);
    }
    const QImage image = drawnSidebar(view);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (buffer.open(QIODevice::WriteOnly) && image.save(&buffer, "PNG") && !bytes.isEmpty()) {
        picture(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    }
}

} // namespace vorlane::SettingsSearchWorking
