// The edge watch over the window system's sentinel window, heard through the toolkit's native
// event filter: the sentinel is made on the toolkit's connection, so its events come in with the
// toolkit's own, on the main thread.
#include "Platform/UI/EdgeWatch.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/ServerPixels.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <memory>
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
        reader_.reset();
        if (watched_) {
            system_->hearStacking(false);
        }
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
            system_->hearStacking(false);
            readPointer(false);
            return;
        }
        const QScreen* primary = QGuiApplication::primaryScreen();
        const QRect geometry = primary ? primary->geometry() : QRect();
        const ScreenSpace space(Rect{{double(geometry.x()), double(geometry.y())},
                                     {double(geometry.width()), double(geometry.height())}});
        placed_ = space.toToolkit(*strip);
        sentinel_ = system_->placeSentinel(sentinel_, toServerPixels(placed_));
        system_->hearStacking(true);
        checkCover();
    }

    std::optional<Rect> watched() const override { return watched_; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != QByteArrayLiteral("xcb_generic_event_t")) {
            return false;
        }
        bool toolkitAsked = false;
        if (system_->stackingChanged(message, toolkitAsked)) {
            if (sentinel_ != 0 && watched_) {
                postCoverCheck();
            }
            return !toolkitAsked;
        }
        if (sentinel_ == 0 || !watched_) {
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
    // How often the pointer is read while another window covers the strip: often enough that
    // the dwell, not the reading, is what a resting pointer waits for.
    static constexpr int coveredReadMilliseconds = 100;

    // One check for a burst of stacking changes (a window manager restacking everything, a
    // window mapped with its frame), once the toolkit is done with them.
    void postCoverCheck() {
        if (coverCheckPosted_) {
            return;
        }
        auto* executor = detail::installedMainExecutor();
        if (executor == nullptr) {
            checkCover();
            return;
        }
        coverCheckPosted_ = true;
        executor->post([alive = std::weak_ptr<bool>(alive_), this] {
            const auto living = alive.lock();
            if (living && *living) {
                coverCheckPosted_ = false;
                checkCover();
            }
        });
    }

    // A window over the strip (a notification, a full-screen window left over it when the
    // window manager ended) is told of the pointer instead of the sentinel: while it lies there,
    // the pointer is read where it is, and nothing fights that window for the top of the stack
    // (a screen locker would fight back). Uncovered, the sentinel alone tells.
    void checkCover() {
        const bool covered =
            sentinel_ != 0 && watched_ && system_->sentinelCovered(sentinel_).value_or(false);
        readPointer(covered);
    }

    void readPointer(bool on) {
        if (!on) {
            reader_.reset();
            pointerInside_ = false;
            return;
        }
        if (reader_) {
            return;
        }
        reader_ = std::make_unique<QTimer>();
        reader_->setInterval(coveredReadMilliseconds);
        QObject::connect(reader_.get(), &QTimer::timeout, [this] {
            const QPointF at = QCursor::pos();
            const bool inside = at.x() >= placed_.minX() && at.x() < placed_.maxX() &&
                                at.y() >= placed_.minY() && at.y() < placed_.maxY();
            const bool came = inside && !pointerInside_;
            pointerInside_ = inside;
            if (came) {
                entered_();
            }
        });
        reader_->start();
    }

    std::shared_ptr<PanelWindowSystem> system_;
    std::function<void()> entered_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::uint64_t sentinel_ = 0;
    std::optional<Rect> watched_;
    // The strip as placed, in the toolkit's coordinates.
    Rect placed_;
    bool coverCheckPosted_ = false;
    std::unique_ptr<QTimer> reader_;
    bool pointerInside_ = false;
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
