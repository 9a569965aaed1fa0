#include "Platform/UI/QtApplicationWindows.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Application.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <cstdint>

namespace vorlane::platform {

namespace {

struct Registered {
    std::uint64_t id = 0;
    QPointer<QWidget> window;
};

struct WindowRegistry {
    std::vector<Registered> windows;
    std::uint64_t nextID = 1;
};

const std::shared_ptr<WindowRegistry>& registry() {
    static const auto shared = std::make_shared<WindowRegistry>();
    return shared;
}

} // namespace

std::shared_ptr<Disposable> registerApplicationWindow(QWidget& window) {
    assertMainThread("registerApplicationWindow");
    const auto& shared = registry();
    const std::uint64_t id = shared->nextID++;
    shared->windows.push_back(Registered{id, QPointer<QWidget>(&window)});
    return makeRegistryToken<WindowRegistry>(shared, [id](WindowRegistry& owner) {
        std::erase_if(owner.windows, [id](const Registered& entry) { return entry.id == id; });
    });
}

std::vector<QWidget*> applicationWindows() {
    assertMainThread("applicationWindows");
    std::vector<QWidget*> windows;
    for (const auto& entry : registry()->windows) {
        if (entry.window) {
            windows.push_back(entry.window.data());
        }
    }
    return windows;
}

void activateApplication(bool bringAllWindowsForward) {
    assertMainThread("activateApplication");
    if (qApp == nullptr) {
        return;
    }
    QWidget* focused = QApplication::activeWindow();
    const auto owned = applicationWindows();
    const bool focusIsOwn = std::find(owned.begin(), owned.end(), focused) != owned.end();
    QWidget* key = focusIsOwn ? focused : nullptr;
    for (auto* window : owned) {
        if (!window->isVisible()) {
            continue;
        }
        if (bringAllWindowsForward && window != key) {
            window->raise();
        }
        if (!focusIsOwn) {
            key = window;
        }
    }
    if (key == nullptr) {
        return;
    }
    key->raise();
    key->activateWindow();
    QApplication::setActiveWindow(key);
}

} // namespace vorlane::platform
