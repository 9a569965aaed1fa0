// The edge watch over the window system's sentinel window, heard through the toolkit's native
// event filter: the sentinel is made on the toolkit's connection, so its events come in with the
// toolkit's own, on the main thread.
#include "Platform/UI/EdgeWatch.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QScreen>

#include <utility>

namespace vorlane::platform {
namespace {

class SentinelEdgeWatch final : public EdgeWatch, public QAbstractNativeEventFilter {
public:
    SentinelEdgeWatch(std::shared_ptr<PanelWindowSystem> system, std::function<void()> entered)
        : system_(std::move(system)), entered_(std::move(entered)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~SentinelEdgeWatch() override {
        *alive_ = false;
        if (QCoreApplication::instance()) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
        if (sentinel_ != 0) {
            system_->removeSentinel(sentinel_);
        }
    }

    void watch(const std::optional<Rect>& strip) override {
        assertMainThread("EdgeWatch.watch");
        // Placed again, the strip is raised again: a window raised since may have covered it.
        if (!strip && !watched_) {
            return;
        }
        watched_ = strip;
        if (!strip) {
            sentinel_ = system_->placeSentinel(sentinel_, std::nullopt);
            return;
        }
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect geometry = primary ? primary->geometry() : QRect();
        const ScreenSpace space(Rect{{double(geometry.x()), double(geometry.y())},
                                     {double(geometry.width()), double(geometry.height())}});
        sentinel_ = system_->placeSentinel(sentinel_, space.toToolkit(*strip));
    }

    std::optional<Rect> watched() const override { return watched_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (sentinel_ == 0 || !watched_ || type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        if (system_->sentinelEntered(message) != sentinel_) {
            return false;
        }
        // Told after the toolkit's event is done with, so what it starts may place the strip
        // anew.
        if (auto* executor = detail::installedMainExecutor()) {
            executor->post([alive = std::weak_ptr<bool>(alive_), entered = entered_] {
                const auto living = alive.lock();
                if (living && *living) {
                    entered();
                }
            });
        }
        return false;
    }

private:
    std::shared_ptr<PanelWindowSystem> system_;
    std::function<void()> entered_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t sentinel_ = 0;
    std::optional<Rect> watched_;
};

} // namespace

std::unique_ptr<EdgeWatch> makeEdgeWatch(std::function<void()> entered) {
    auto system = panelWindowSystem();
    if (!system || !system->placesSentinels() || !QCoreApplication::instance()) {
        return nullptr;
    }
    return std::make_unique<SentinelEdgeWatch>(std::move(system), std::move(entered));
}

} // namespace vorlane::platform
