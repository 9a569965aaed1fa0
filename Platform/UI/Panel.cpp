// Panels on Qt windows, with the X11 hints a bar needs.
#include "Platform/UI/Panel.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/QtAccessibility.h"
#include "Platform/UI/QtGeometry.h"
#include "Platform/UI/QtInput.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/ServerPixels.h"
#include "Platform/UI/ToolkitConnection.h"

#include <QAbstractNativeEventFilter>
#include <QAccessible>
#include <QBackingStore>
#include <QEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <iterator>
#include <string>
#include <utility>

namespace vorlane::platform {

namespace {

constexpr std::string_view ignoreMouseKeepsInputShapeFault = "panel-ignore-mouse-keeps-input-shape";

QImage imageOf(const Bitmap& bitmap) {
    QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                 bitmap.width * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(bitmap.scale);
    return image;
}

} // namespace

Point windowSystemOrigin(Point origin) {
    constexpr double lowest = -32768;
    constexpr double highest = 32767;
    return Point{clampToBand(origin.x, lowest, highest), clampToBand(origin.y, lowest, highest)};
}

void* toolkitX11Connection() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

namespace {

// Hands the toolkit's native events to the installed window system, for what it follows from
// them instead of asking the server on every frame; the toolkit is spared those it asks it to.
class WindowSystemHearing final : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type == QByteArrayLiteral("xcb_generic_event_t")) {
            if (const auto& system = panelWindowSystem()) {
                system->heard(message);
                return system->sparesToolkit(message);
            }
        }
        return false;
    }
};

} // namespace

// The filter goes in once per application object: a program may make another after the first
// has gone.
void handToolkitEventsToWindowSystem() {
    static WindowSystemHearing hearing;
    static QPointer<QCoreApplication> heardOn;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && heardOn != application) {
        application->installNativeEventFilter(&hearing);
        heardOn = application;
    }
    if (const auto& system = panelWindowSystem()) {
        system->hearing();
    }
}

// The Qt window behind a panel: it puts the panel's drawing on screen and hands mouse events
// to the panel's views.
class PanelWindow final : public QWindow, public detail::PlacedContentWindow {
public:
    PanelWindow(Panel& panel, std::shared_ptr<View> root)
        : panel_(panel), router_(root), drops_(root), store_(this) {
        // XDND tells of a drag only when the pointer moves, yet destinations act on a drag that
        // rests (a grouping dwell): while one is over the panel, its last place is told again.
        resting_.setInterval(restingDragPeriodMilliseconds);
        QObject::connect(&resting_, &QTimer::timeout, [this] {
            if (lastDrag_) {
                (void)drops_.dragMoved(*lastDrag_);
            }
        });
        setSurfaceType(QSurface::RasterSurface);
        QSurfaceFormat format;
        format.setAlphaBufferSize(8);
        setFormat(format);
    }

    void present() {
        if (!isExposed()) {
            return;
        }
        const Bitmap& drawn = panel_.lastDrawn();
        const QSize area = size();
        store_.resize(area);
        const QRect whole(QPoint(0, 0), area);
        store_.beginPaint(whole);
        {
            QPainter painter(store_.paintDevice());
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(whole, Qt::transparent);
            if (!drawn.isEmpty()) {
                const Point origin = panel_.contentInWindow().origin;
                painter.drawImage(QPointF(origin.x, origin.y), imageOf(drawn));
            }
        }
        store_.endPaint();
        store_.flush(whole);
    }

    Rect contentInWindow() const override { return panel_.contentInWindow(); }
    Rect contentOnScreen() const override { return toolkitRect(panel_.frameInScreen()); }

protected:
    void exposeEvent(QExposeEvent*) override {
        if (isExposed()) {
            present();
        }
    }

    // The window system tells of the window's new place, where the window manager put it (which
    // may be none of the places asked); the toolkit's geometry is that place while these run.
    void resizeEvent(QResizeEvent* event) override {
        QWindow::resizeEvent(event);
        reported();
    }
    void moveEvent(QMoveEvent* event) override {
        QWindow::moveEvent(event);
        reported();
    }

    bool event(QEvent* event) override {
        if (event->type() == QEvent::Enter) {
            // The toolkit sends no move for a pointer that comes back to the very pixel it was
            // last seen at (a jump back onto an item), only this; what follows the pointer
            // samples it here as it does a move.
            const QPointF at = static_cast<QEnterEvent*>(event)->position();
            tellMoveMonitors(detail::contentPoint(contentInWindow(), at.x(), at.y()));
        }
        if (event->type() == QEvent::Leave) {
            router_.mouseLeftWindow({});
            // The pointer's last move inside went to the move monitors; so does its way out,
            // which no other window of ours reports, so what follows the pointer sees it leave.
            tellMoveMonitors({});
        }
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            dragEvent(static_cast<QDropEvent*>(event));
            return true;
        case QEvent::DragLeave:
            endResting();
            drops_.dragLeft();
            foreignSequence_.reset();
            return true;
        default:
            break;
        }
        // Input reaches here only where no application filter took it first (the program's
        // live input takes every input event of a registered window); it goes the same way.
        if (detail::takeQtInput(*this, *event)) {
            return true;
        }
        return QWindow::event(event);
    }

public:
    // A plain QWindow offers no accessible root; the panel's is its views' export.
    QAccessibleInterface* accessibleRoot() const override {
        return QAccessible::queryAccessibleInterface(const_cast<PanelWindow*>(this));
    }

    // Events the program posts or a script sends to this window.
    void deliver(const Event& event) { router_.route(event); }
    void setKeyView(const std::shared_ptr<View>& view) { router_.setKeyView(view); }
    DropRouter& drops() { return drops_; }

private:
    void reported() { panel_.windowReported(toRect(geometry())); }

    // Hands the move monitors a move of the pointer in this window, at `at`.
    void tellMoveMonitors(Point at) {
        Event moved;
        moved.type = EventType::mouseMoved;
        moved.windowNumber = panel_.windowNumber();
        moved.locationInWindow = at;
        (void)EventMonitors::shared().filterLocal(moved);
    }

    DraggingInfo infoOf(const QDropEvent& event) {
        DraggingInfo info;
        const QPointF at = event.position();
        info.locationInWindow = detail::contentPoint(contentInWindow(), at.x(), at.y());
        auto* ours = DragController::shared().current();
        if (ours) {
            info.item = ours->item;
            info.fromThisApplication = true;
            info.sequence = ours->sequence;
            info.sourceOperationMask =
                ours->source ? ours->source->sourceOperationMask(DraggingContext::withinApplication)
                             : dragop::none;
            return info;
        }
        const QMimeData* mime = event.mimeData();
        if (mime) {
            for (const QString& format : mime->formats()) {
                if (format == QStringLiteral("text/uri-list")) {
                    for (const QUrl& url : mime->urls()) {
                        info.item.fileURLs.push_back(url.toString().toStdString());
                    }
                } else if (format == QString::fromUtf8(kBarItemRefType)) {
                    const QByteArray bytes = mime->data(format);
                    info.item.setData(kBarItemRefType,
                                      std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
                }
            }
        }
        const auto actions = event.possibleActions();
        unsigned mask = dragop::none;
        if (actions & Qt::CopyAction) {
            mask |= dragop::copy;
        }
        if (actions & Qt::LinkAction) {
            mask |= dragop::link;
        }
        if (actions & Qt::MoveAction) {
            mask |= dragop::move;
        }
        info.sourceOperationMask = mask;
        if (!foreignSequence_) {
            foreignSequence_ = DragController::shared().nextSequence();
        }
        info.sequence = *foreignSequence_;
        return info;
    }

    void dragEvent(QDropEvent* event) {
        const DraggingInfo info = infoOf(*event);
        if (event->type() == QEvent::Drop) {
            endResting();
            const unsigned operation = drops_.drop(info);
            foreignSequence_.reset();
            if (auto* ours = DragController::shared().current()) {
                ours->localOperation = operation;
            }
            if (operation != dragop::none) {
                event->setDropAction(Qt::CopyAction);
                event->accept();
            } else {
                event->ignore();
            }
            return;
        }
        const unsigned operation = drops_.dragMoved(info);
        lastDrag_ = info;
        if (!resting_.isActive()) {
            resting_.start();
        }
        if (event->type() == QEvent::DragEnter) {
            // Taken at once, so the moves that follow arrive even where nothing takes them.
            event->accept();
        }
        auto* move = static_cast<QDragMoveEvent*>(event);
        if (operation != dragop::none) {
            move->setDropAction(Qt::CopyAction);
            move->accept();
        } else if (event->type() != QEvent::DragEnter) {
            move->ignore();
        }
    }

    void endResting() {
        resting_.stop();
        lastDrag_.reset();
    }

    static constexpr int restingDragPeriodMilliseconds = 50;

    Panel& panel_;
    MouseRouter router_;
    DropRouter drops_;
    std::optional<std::uint64_t> foreignSequence_;
    QBackingStore store_;
    QTimer resting_;
    std::optional<DraggingInfo> lastDrag_;
};

struct Panel::Native {
    std::unique_ptr<PanelWindow> window;
    bool masked = false;
    QRegion mask;
    // The input region as last declared (the window's own points, top left, y down); none: the
    // whole window. Not declared yet, or taken back by the toolkit with new flags, when false.
    std::optional<std::vector<Rect>> inputRegion;
    bool inputRegionDeclared = false;
    QtScreens screens;
    // What the panel's drawn pixels hold, for the next drawing to start from.
    Renderer::TargetContents drawn;
    // The places asked of the window system that it has not told of yet, oldest first (toolkit
    // coordinates): a window manager that does as asked reports each in turn, one behind when
    // the panel glides.
    std::deque<Rect> asked;
    // Where the window manager keeps the window, where it placed it other than asked (a tiling
    // one puts a dock in a strip of its own, as wide as the screen); none while it does as asked.
    std::optional<Rect> managerPlaced;
    // Ordered in, the window unmapped (withholds()).
    bool withheld = false;
    // The last place asked for was asked once more, the window manager having put the window
    // elsewhere.
    bool askedAgain = false;
};

namespace {

// Every panel alive, in the order they were made; main thread only.
std::vector<Panel*>& livePanels() {
    static std::vector<Panel*> panels;
    return panels;
}

// Every panel alive, bottom of the stack first; main thread only.
std::vector<Panel*>& stackedPanels() {
    static std::vector<Panel*> panels;
    return panels;
}

int stackingLevel(const PanelStyle& style) {
    if (style.aboveFullScreen) {
        return 2;
    }
    return style.level == WindowLevel::floating ? 1 : 0;
}

} // namespace

void Panel::stackOnTop() {
    auto& stack = stackedPanels();
    std::erase(stack, this);
    const int level = stackingLevel(style_);
    const auto above = std::find_if(stack.begin(), stack.end(), [level](const Panel* panel) {
        return stackingLevel(panel->style()) > level;
    });
    stack.insert(above, this);
}

std::vector<HitTestWindow> Panel::hitTestStack() {
    assertMainThread("Panel.hitTestStack");
    std::vector<HitTestWindow> stack;
    for (const Panel* panel : stackedPanels()) {
        HitTestWindow window;
        window.window = panel->windowNumber();
        window.frame = toolkitRect(panel->frame());
        window.viewable = panel->isVisible();
        if (panel->native_->window->flags().testFlag(Qt::WindowTransparentForInput)) {
            window.inputRegion = std::vector<Rect>{};
        } else if (panel->native_->masked || panel->native_->inputRegion) {
            // A window cut to a shape takes the pointer only inside it, and inside its input
            // region where it has one.
            std::optional<QRegion> region;
            if (panel->native_->masked) {
                region = panel->native_->mask;
            }
            if (const auto& input = panel->native_->inputRegion) {
                QRegion inside;
                for (const Rect& rect : *input) {
                    const int x0 = int(std::floor(rect.origin.x));
                    const int y0 = int(std::floor(rect.origin.y));
                    const int x1 = int(std::ceil(rect.origin.x + rect.size.width));
                    const int y1 = int(std::ceil(rect.origin.y + rect.size.height));
                    inside += QRect(x0, y0, x1 - x0, y1 - y0);
                }
                region = region ? (*region & inside) : inside;
            }
            std::vector<Rect> shape;
            for (const QRect& area : *region) {
                shape.push_back(toRect(area));
            }
            window.inputRegion = std::move(shape);
        }
        stack.push_back(std::move(window));
    }
    return stack;
}

std::vector<Panel::Shown> Panel::shownPanels() {
    assertMainThread("Panel.shownPanels");
    std::vector<Shown> shown;
    for (const Panel* panel : livePanels()) {
        if (panel->isVisible()) {
            shown.push_back(Shown{panel->windowNumber(), panel->frame()});
        }
    }
    return shown;
}

std::optional<CapturedImage> Panel::shownPicture(std::uint64_t windowNumber,
                                                 bool nominalResolution) {
    assertMainThread("Panel.shownPicture");
    for (const Panel* panel : livePanels()) {
        if (!panel->isVisible() || panel->windowNumber() != windowNumber) {
            continue;
        }
        const Bitmap& drawn = panel->lastDrawn();
        if (drawn.isEmpty()) {
            return std::nullopt;
        }
        CapturedImage image;
        image.width = drawn.width;
        image.height = drawn.height;
        image.rgba.reserve(drawn.pixels.size() * 4);
        for (const std::uint32_t word : drawn.pixels) {
            image.rgba.push_back(std::uint8_t(redOf(word)));
            image.rgba.push_back(std::uint8_t(greenOf(word)));
            image.rgba.push_back(std::uint8_t(blueOf(word)));
            image.rgba.push_back(std::uint8_t(alphaOf(word)));
        }
        if (nominalResolution && drawn.scale > 1.0) {
            const Size points = drawn.pointSize();
            return shrunkImage(image, std::max(1, int(std::lround(points.width))),
                               std::max(1, int(std::lround(points.height))));
        }
        return image;
    }
    return std::nullopt;
}

Panel::Panel(const PanelStyle& style, const Rect& frame)
    : style_(style), frame_(frame), contentView_(std::make_shared<View>(Rect{{0, 0}, frame.size})),
      native_(std::make_unique<Native>()), alive_(std::make_shared<bool>(true)) {
    assertMainThread("Panel.init");
    handToolkitEventsToWindowSystem();
    livePanels().push_back(this);
    stackOnTop();
    contentView_->setHost(this);
    native_->window = std::make_unique<PanelWindow>(*this, contentView_);
    if (style_.isDock) {
        // Read by Qt's X11 window whenever it writes the window's type, so that the type
        // survives later changes of the flags. 4 is its dock type.
        native_->window->setProperty("_q_xcb_wm_window_type", 4);
    }
    applyFlags();
    applyGeometry();
    native_->window->create();
    declareWindowStates();
    detail::registerAccessibleWindow(native_->window.get(), contentView_);
    registration_ = EventMonitors::shared().registerWindow(
        windowNumber(),
        [window = native_->window.get()](const Event& event) { window->deliver(event); });
    appearance_ = SystemAppearance::shared().onChange(
        [root = std::weak_ptr<View>(contentView_)](const AppearanceChange& change) {
            if (auto view = root.lock()) {
                view->notifyAppearanceChange(change);
            }
        });
    // The frame is kept from the primary screen's corner: once another screen becomes the
    // primary one, or the primary one moves, the same frame lies elsewhere on the root, though
    // nobody sets it again when it reads the same. So with the strip it reserves, which the
    // window manager reads on the root.
    screensChange_ = native_->screens.onChange([this] {
        applyGeometry();
        if (reservedStrip_) {
            declareReservedStrip();
        }
    });
    // The live renderer draws a frame on every animation tick, and only then.
    frames_ = AnimationDriver::shared().onFrame([this] {
        if (isVisible()) {
            display();
        }
    });
}

Panel::~Panel() {
    std::erase(livePanels(), this);
    std::erase(stackedPanels(), this);
    frames_->dispose();
    screensChange_->dispose();
    registration_->dispose();
    appearance_->dispose();
    detail::unregisterAccessibleWindow(native_->window.get());
    *alive_ = false;
    contentView_->setHost(nullptr);
}

void Panel::applyFlags() {
    // The toolkit sets the input shape anew with the flags.
    native_->inputRegionDeclared = false;
    Qt::WindowFlags flags = Qt::Tool | Qt::FramelessWindowHint;
    if (style_.nonActivating && !keyRequested_) {
        flags |= Qt::WindowDoesNotAcceptFocus;
    }
    if (style_.level == WindowLevel::floating) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    if (style_.aboveFullScreen || holdsKeysUnmanaged_) {
        flags |= Qt::X11BypassWindowManagerHint;
    }
    // The planted fault of the mouse's way through: the window keeps its input shape.
    const Qt::WindowFlags passThrough = plantedFault(ignoreMouseKeepsInputShapeFault)
                                            ? Qt::WindowFlags()
                                            : Qt::WindowFlags(Qt::WindowTransparentForInput);
    if (style_.ignoresMouse) {
        // On X11 Qt gives such a window an empty input shape, so clicks reach what lies below.
        // A window manager's frame around it would still catch them: the window stays out of
        // the manager's hands, which also leaves it on every desktop and out of every list.
        flags |= passThrough | Qt::X11BypassWindowManagerHint;
    } else if (alpha_ <= 0.0) {
        // An empty input shape on the managed window: it stays where the manager keeps it.
        flags |= passThrough;
    }
    if (!style_.hasShadow) {
        flags |= Qt::NoDropShadowWindowHint;
    }
    native_->window->setFlags(flags);
    if (keyRequested_) {
        if (const auto system = panelWindowSystem()) {
            // A window the mouse goes through hears no keys either, unless asked to.
            system->hearKeys(windowNumber());
        }
    }
}

void Panel::declareWindowStates() {
    if (const auto system = panelWindowSystem()) {
        PanelWindowStates states;
        states.sticky = style_.onEveryDesktop;
        states.skipsTaskbarAndPager = style_.ignoredByCycling;
        states.above = style_.level == WindowLevel::floating;
        system->declareStates(windowNumber(), states);
    }
}

void Panel::declareReservedStrip() {
    const auto system = panelWindowSystem();
    if (!system) {
        return;
    }
    if (!reservedStrip_) {
        system->declareStrip(windowNumber(), std::nullopt);
        return;
    }
    PanelWindowStrip strip;
    strip.frame = toServerPixels(primaryScreenSpace().toToolkit(reservedStrip_->frame));
    switch (reservedStrip_->edge) {
    case StripEdge::left:
        strip.edge = PanelWindowStrip::Edge::left;
        break;
    case StripEdge::right:
        strip.edge = PanelWindowStrip::Edge::right;
        break;
    case StripEdge::top:
        strip.edge = PanelWindowStrip::Edge::top;
        break;
    case StripEdge::bottom:
        strip.edge = PanelWindowStrip::Edge::bottom;
        break;
    }
    system->declareStrip(windowNumber(), strip);
}

void Panel::setReservedStrip(const std::optional<ReservedStrip>& strip) {
    assertMainThread("Panel.setReservedStrip");
    if (strip == reservedStrip_) {
        return;
    }
    reservedStrip_ = strip;
    declareReservedStrip();
}

void Panel::showNative() {
    if (!native_->window->isVisible()) {
        // Mapped again after an unmap, the window is new to the window manager, which forgot
        // what it was told before.
        declareWindowStates();
    }
    native_->window->show();
    // Sent now rather than when the loop next turns: the window manager maps the window while
    // the program goes on (the bar's own start-up after its first show, say).
    if (const auto system = panelWindowSystem()) {
        system->flush();
    }
}

namespace {

// Whether any of the screens shows part of the rectangle (toolkit coordinates).
bool onAnyScreen(const Rect& toolkit) {
    const QRect area(int(std::floor(toolkit.origin.x)), int(std::floor(toolkit.origin.y)),
                     std::max(1, int(std::ceil(toolkit.size.width))),
                     std::max(1, int(std::ceil(toolkit.size.height))));
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(),
                       [&](const QScreen* screen) { return screen->geometry().intersects(area); });
}

} // namespace

Rect toolkitRect(const Rect& globalRect) {
    return primaryScreenSpace().toToolkit(globalRect);
}

std::optional<Rect> Panel::screenFrame() const {
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return std::nullopt;
    }
    const Rect toolkit = toolkitRect(frame_);
    const QScreen* screen = QGuiApplication::screenAt(
        QPoint(int(std::floor(toolkit.midX())), int(std::floor(toolkit.midY()))));
    if (!screen) {
        return std::nullopt;
    }
    return primaryScreenSpace().toSystem(toRect(screen->geometry()));
}

std::shared_ptr<Disposable> Panel::observePlacement(std::function<void()> observer) {
    assertMainThread("Panel.observePlacement");
    const auto id = placementObservers_.add([observer = std::move(observer)] { observer(); });
    return std::make_shared<RegistryToken>(std::weak_ptr<const void>(alive_),
                                           [this, id] { placementObservers_.remove(id); });
}

void Panel::applyGeometry() {
    const Rect toolkit = toolkitRect(frame_);
    // Out of sight: where no screen reaches.
    const Point origin = windowSystemOrigin(outOfSight_ ? Point{-32768, -32768} : toolkit.origin);
    const QRect asked(int(std::lround(origin.x)), int(std::lround(origin.y)),
                      std::max(1, int(std::lround(toolkit.size.width))),
                      std::max(1, int(std::lround(toolkit.size.height))));
    // Enough for the frames of a glide the window system has not told of yet.
    constexpr std::size_t keptAsks = 64;
    auto& pending = native_->asked;
    pending.push_back(toRect(asked));
    while (pending.size() > keptAsks) {
        pending.pop_front();
    }
    native_->askedAgain = false;
    native_->window->setGeometry(asked);
    applyWithholding();
    if (native_->managerPlaced) {
        // The window stays where the manager keeps it: the content moves inside it.
        viewNeedsDisplay();
    }
    placementObservers_.callEach();
}

Rect Panel::contentInWindow() const {
    const auto& window = native_->managerPlaced;
    if (!window || outOfSight_) {
        return Rect{{0, 0}, frame_.size};
    }
    // As near the asked place as the window allows, in whole points so that its pixels are drawn
    // unscaled.
    const Rect asked = toolkitRect(frame_);
    const auto within = [](double wanted, double start, double room, double extent) {
        return std::round(clampToBand(wanted - start, 0.0, std::max(0.0, room - extent)));
    };
    return Rect{{within(asked.origin.x, window->origin.x, window->size.width, asked.size.width),
                 within(asked.origin.y, window->origin.y, window->size.height, asked.size.height)},
                frame_.size};
}

Rect Panel::frameInScreen() const {
    const auto& window = native_->managerPlaced;
    if (!window || outOfSight_ || native_->withheld) {
        return frame_;
    }
    const Point inWindow = contentInWindow().origin;
    return primaryScreenSpace().toSystem(
        Rect{{window->origin.x + inWindow.x, window->origin.y + inWindow.y}, frame_.size});
}

void Panel::windowReported(const Rect& geometry) {
    // An unmapped window is out of the window manager's hands: its places say nothing of where
    // the manager keeps it.
    if (!native_->window->isVisible()) {
        return;
    }
    auto& pending = native_->asked;
    std::optional<Rect> held;
    if (const auto match = std::find(pending.begin(), pending.end(), geometry);
        match != pending.end()) {
        pending.erase(pending.begin(), std::next(match));
    } else if (onAnyScreen(geometry)) {
        // Only a place on a screen is the window manager's to keep: one off every screen shows
        // and answers nothing (a panel staged far off them comes back a pixel from where it
        // asked, at the end of X's 16 bits).
        held = geometry;
        if (!native_->askedAgain && !pending.empty() && pending.back().size == geometry.size) {
            // Moved but not resized as it was mapped (i3 puts a floating window it maps again
            // where its frame's title would have pushed it): asked once more, which such a
            // manager does, while the place it gave stands until it tells of the asked one.
            native_->askedAgain = true;
            const Rect& again = pending.back();
            native_->window->setGeometry(QRect(int(again.origin.x), int(again.origin.y),
                                               int(again.size.width), int(again.size.height)));
        }
    }
    if (held == native_->managerPlaced) {
        return;
    }
    native_->managerPlaced = held;
    applyWithholding();
    if (isVisible()) {
        display();
    }
    placementObservers_.callEach();
}

bool Panel::withholds() const {
    if (!native_->managerPlaced || outOfSight_ ||
        native_->window->flags().testFlag(Qt::X11BypassWindowManagerHint)) {
        return false;
    }
    return !onAnyScreen(toolkitRect(frame_));
}

void Panel::applyWithholding() {
    const bool withhold = withholds();
    if (withhold && native_->window->isVisible()) {
        native_->withheld = true;
        native_->window->hide();
    } else if (!withhold && native_->withheld) {
        native_->withheld = false;
        display();
        showNative();
        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
            native_->window->raise();
        }
    }
}

void Panel::setFrame(const Rect& frame) {
    assertMainThread("Panel.setFrame");
    frame_ = frame;
    contentView_->setFrame(Rect{{0, 0}, frame.size});
    applyGeometry();
}

void Panel::orderFront() {
    assertMainThread("Panel.orderFront");
    if (outOfSight_) {
        // Mapped already, holding the keys: it comes into sight where it belongs, and stays out
        // of the window manager's hands until it lets the keys go.
        outOfSight_ = false;
        applyGeometry();
    }
    display();
    stackOnTop();
    if (withholds()) {
        // Ordered in, and kept unmapped until its frame comes on screen again.
        native_->withheld = true;
        native_->window->hide();
        return;
    }
    native_->withheld = false;
    showNative();
    if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        native_->window->raise();
    }
}

void Panel::orderOut() {
    assertMainThread("Panel.orderOut");
    if (holdsKeysUnmanaged_) {
        // Unmapped, it would lose the keys it holds: out of sight instead.
        outOfSight_ = true;
        applyGeometry();
        return;
    }
    native_->withheld = false;
    native_->window->hide();
}

bool Panel::isVisible() const {
    return (native_->window->isVisible() || native_->withheld) && !outOfSight_;
}

namespace {

// Just above (or below) the program's own panel with that window number; any other window's
// place among the panels is not known, and the order among them stays.
void restackNextTo(Panel* panel, std::uint64_t windowNumber, bool above) {
    auto& stack = stackedPanels();
    const auto sibling = std::find_if(stack.begin(), stack.end(), [&](const Panel* other) {
        return other != panel && other->windowNumber() == windowNumber;
    });
    if (sibling == stack.end()) {
        return;
    }
    const Panel* siblingPanel = *sibling;
    std::erase(stack, panel);
    const auto at = std::find(stack.begin(), stack.end(), siblingPanel);
    stack.insert(above ? std::next(at) : at, panel);
}

} // namespace

void Panel::orderAbove(std::uint64_t windowNumber) {
    assertMainThread("Panel.orderAbove");
    restackNextTo(this, windowNumber, true);
    const auto system = panelWindowSystem();
    if (!system) {
        if (QGuiApplication::platformName() != QStringLiteral("offscreen")) {
            native_->window->raise();
        }
        return;
    }
    system->restack(this->windowNumber(), windowNumber, true);
}

void Panel::orderBelow(std::uint64_t windowNumber) {
    assertMainThread("Panel.orderBelow");
    restackNextTo(this, windowNumber, false);
    if (const auto system = panelWindowSystem()) {
        system->restack(this->windowNumber(), windowNumber, false);
    }
}

DropRouter& Panel::dropRouter() {
    return native_->window->drops();
}

std::uint64_t Panel::windowNumber() const {
    return std::uint64_t(native_->window->winId());
}

void Panel::setIgnoresMouse(bool ignores) {
    if (style_.ignoresMouse == ignores) {
        return;
    }
    style_.ignoresMouse = ignores;
    remapWithFlags();
}

void Panel::remapWithFlags() {
    if (keyRequested_ && panelWindowSystem()) {
        // Unmapped, it would lose the keys: the new flags are applied once it lets them go.
        remapPending_ = true;
        return;
    }
    // Whether the window manager takes the window is settled when it is mapped.
    const bool shown = isVisible();
    if (shown) {
        native_->window->hide();
    }
    applyFlags();
    if (shown) {
        orderFront();
    }
}

void Panel::setAboveFullScreen(bool above) {
    assertMainThread("Panel.setAboveFullScreen");
    if (style_.aboveFullScreen == above) {
        return;
    }
    style_.aboveFullScreen = above;
    remapWithFlags();
}

void Panel::setOpaque(bool opaque) {
    style_.opaque = opaque;
    // A window not yet shown is drawn when it is ordered front: drawing it here too would draw
    // the bar's first picture twice before its first map.
    if (native_->window->isVisible()) {
        display();
    }
}

void Panel::setHasShadow(bool hasShadow) {
    style_.hasShadow = hasShadow;
    applyFlags();
}

void Panel::setAlphaValue(double alpha) {
    assertMainThread("Panel.setAlphaValue");
    const double clamped = clampToBand(alpha, 0.0, 1.0);
    if (clamped == alpha_) {
        return;
    }
    const bool wasHidden = alpha_ <= 0.0;
    alpha_ = clamped;
    if (panelWindowSystem()) {
        // For a compositing manager; without one the shape below does the hiding.
        native_->window->setOpacity(alpha_);
    }
    if (wasHidden != (alpha_ <= 0.0)) {
        applyFlags();
    }
    if (isVisible()) {
        display();
    }
}

void Panel::makeKey() {
    assertMainThread("Panel.makeKey");
    if (!style_.canBecomeKey || keyRequested_) {
        return;
    }
    keyRequested_ = true;
    const auto system = panelWindowSystem();
    // An X window takes the focus only while it is mapped, and a window the window manager
    // manages is mapped only once the manager has acted: a panel ordered out is mapped out of
    // the manager's hands (so at once) and out of sight, and holds the keys there.
    const bool ordered = native_->window->isVisible();
    if (system && !ordered) {
        holdsKeysUnmanaged_ = true;
        outOfSight_ = true;
    }
    applyFlags();
    if (!system) {
        native_->window->requestActivate();
        return;
    }
    const auto focused = system->focusedWindow();
    previousFocus_ = focused == windowNumber() ? 0 : focused;
    if (holdsKeysUnmanaged_) {
        applyGeometry();
        showNative();
    }
    // Directly, not through the window manager: a panel that does not activate the program is
    // no window it would hand the focus to.
    system->focus(windowNumber());
}

void Panel::resignKey() {
    assertMainThread("Panel.resignKey");
    if (!keyRequested_) {
        return;
    }
    keyRequested_ = false;
    const std::uint64_t previous = std::exchange(previousFocus_, 0);
    if (const auto system = panelWindowSystem();
        system && system->focusedWindow() == windowNumber()) {
        system->returnFocus(previous);
    }
    const bool remap = std::exchange(remapPending_, false);
    if (!std::exchange(holdsKeysUnmanaged_, false)) {
        if (remap) {
            remapWithFlags();
        } else {
            applyFlags();
        }
        return;
    }
    // Back to what it was asked to be: ordered out, or ordered in (shown meanwhile) in the
    // window manager's hands again.
    const bool ordered = !outOfSight_;
    outOfSight_ = false;
    native_->window->hide();
    applyFlags();
    applyGeometry();
    if (ordered) {
        orderFront();
    }
}

bool Panel::isKey() const {
    const auto system = panelWindowSystem();
    if (!system) {
        return keyRequested_;
    }
    return system->focusedWindow() == windowNumber();
}

bool Panel::makeFirstResponder(const std::shared_ptr<View>& view) {
    assertMainThread("Panel.makeFirstResponder");
    if (view && view->host() != this) {
        return false;
    }
    native_->window->setKeyView(view ? view : contentView_);
    return true;
}

double Panel::backingScale() const {
    // The scale of the screen the panel stands on, which a window that has not moved there yet
    // may not know.
    const QWindow& window = *native_->window;
    const QScreen* screen = QGuiApplication::screenAt(window.geometry().center());
    if (!screen) {
        screen = window.screen();
    }
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return ratio > 0.0 ? ratio : 1.0;
}

bool Panel::isShapeMasked() const {
    return native_->masked;
}

void Panel::viewNeedsDisplay() {
    if (displayQueued_) {
        return;
    }
    auto* executor = detail::installedMainExecutor();
    if (!executor) {
        return;
    }
    displayQueued_ = true;
    executor->post([this, alive = std::weak_ptr<bool>(alive_)] {
        const auto living = alive.lock();
        // Drawn meanwhile (a display asked for directly), it has nothing left to draw.
        if (!living || !*living || !displayQueued_) {
            return;
        }
        displayQueued_ = false;
        if (isVisible()) {
            display();
        }
    });
}

void Panel::display() {
    assertMainThread("Panel.display");
    // What a queued display would draw is drawn here; a view changed later queues another.
    displayQueued_ = false;
    contentView_->layoutSubtreeIfNeeded();
    const double scale = backingScale();
    const int width = int(std::ceil(frame_.size.width * scale - 1e-9));
    const int height = int(std::ceil(frame_.size.height * scale - 1e-9));
    if (drawn_.width != width || drawn_.height != height || drawn_.scale != scale) {
        // Every pixel is drawn below: the words are only resized, not cleared, and keep their
        // room, so a panel that is shown at one size and drawn at another at once (a tower at each
        // opening) allocates and clears nothing.
        drawn_.width = std::max(width, 0);
        drawn_.height = std::max(height, 0);
        drawn_.scale = scale;
        drawn_.pixels.resize(std::size_t(drawn_.width) * std::size_t(drawn_.height));
    }
    if (style_.opaque) {
        native_->drawn.forget();
        Renderer::renderWindowInto(drawn_, *contentView_->layer(), SRGBColor{0, 0, 0, 1});
    } else {
        Renderer::renderWindowInto(drawn_, *contentView_->layer(), native_->drawn);
    }
    const auto system = panelWindowSystem();
    const bool compositing = system && system->compositing();
    // A panel at alpha 0 is cut to nothing whatever runs: a compositing manager that does not
    // honour the window's opacity (or not for a window out of the window manager's hands)
    // would draw it whole. The bounding shape bounds the input shape too, so the planted fault
    // of the mouse's way through keeps the drawn shape as well.
    const bool cutToNothing = alpha_ <= 0.0 && !plantedFault(ignoreMouseKeepsInputShapeFault);
    const bool cutToDrawing = cutToNothing || (!compositing && !style_.opaque);
    // A window the window manager made larger than the content shows nothing, and takes no
    // clicks, beyond it.
    const Rect inWindow = contentInWindow();
    const auto& held = native_->managerPlaced;
    const bool fills =
        !held || (inWindow.origin == Point{0, 0} && held->size.width <= frame_.size.width &&
                  held->size.height <= frame_.size.height);
    const bool mask = system && (cutToDrawing || !fills);
    if (mask) {
        // Without a compositing manager the clear pixels would show black: cut the window to
        // what it draws. An empty region would lift the mask, so nothing drawn keeps one pixel
        // outside the window.
        QRegion region;
        // A panel at alpha 0 draws nothing at all.
        for (const Rect& r :
             cutToNothing   ? std::vector<Rect>{}
             : cutToDrawing ? drawnShape(drawn_)
                            : std::vector<Rect>{Rect{{0, 0}, {double(width), double(height)}}}) {
            const int x0 = int(std::floor(r.origin.x / scale));
            const int y0 = int(std::floor(r.origin.y / scale));
            const int x1 = int(std::ceil((r.origin.x + r.size.width) / scale));
            const int y1 = int(std::ceil((r.origin.y + r.size.height) / scale));
            region += QRect(x0, y0, x1 - x0, y1 - y0);
        }
        region.translate(int(inWindow.origin.x), int(inWindow.origin.y));
        if (region.isEmpty()) {
            region = QRegion(-1, -1, 1, 1);
        }
        // Frames of an animation mostly keep their shape: the server hears only of changes.
        if (!native_->masked || region != native_->mask) {
            native_->window->setMask(region);
            native_->mask = region;
        }
        native_->masked = true;
    } else if (native_->masked) {
        native_->window->setMask(QRegion());
        native_->mask = QRegion();
        native_->masked = false;
    }
    declareInputRegion(system.get(), scale);
    native_->window->present();
    if (system) {
        system->flush();
    }
}

void Panel::setInputRegionSource(InputRegionSource source) {
    assertMainThread("Panel.setInputRegionSource");
    inputRegionSource_ = std::move(source);
}

void Panel::declareInputRegion(PanelWindowSystem* system, double scale) {
    // A panel that lets input through keeps the toolkit's empty shape, and one that never had a
    // region keeps the toolkit's own: only a region this panel declared is ever taken back.
    if (native_->window->flags().testFlag(Qt::WindowTransparentForInput) ||
        (!inputRegionSource_ && !native_->inputRegion)) {
        return;
    }
    std::optional<std::vector<Rect>> region;
    if (inputRegionSource_) {
        if (const auto asked = inputRegionSource_()) {
            const Point inWindow = contentInWindow().origin;
            region.emplace();
            for (const Rect& rect : *asked) {
                region->push_back(Rect{
                    {inWindow.x + rect.origin.x, inWindow.y + frame_.size.height - rect.maxY()},
                    rect.size});
            }
        }
    }
    if (native_->inputRegionDeclared && region == native_->inputRegion) {
        return;
    }
    native_->inputRegion = region;
    native_->inputRegionDeclared = true;
    if (!system) {
        return;
    }
    std::optional<std::vector<Rect>> pixels;
    if (region) {
        pixels.emplace();
        for (const Rect& rect : *region) {
            pixels->push_back(Rect{{rect.origin.x * scale, rect.origin.y * scale},
                                   {rect.size.width * scale, rect.size.height * scale}});
        }
    }
    system->declareInputRegion(windowNumber(), pixels);
}

std::vector<Rect> drawnShape(const Bitmap& bitmap) {
    std::vector<Rect> done;
    std::vector<Rect> open; // rectangles that reach the previous row
    for (int y = 0; y < bitmap.height; ++y) {
        std::vector<Rect> next;
        int x = 0;
        while (x < bitmap.width) {
            while (x < bitmap.width && alphaOf(bitmap.pixel(x, y)) == 0) {
                ++x;
            }
            if (x >= bitmap.width) {
                break;
            }
            const int start = x;
            while (x < bitmap.width && alphaOf(bitmap.pixel(x, y)) != 0) {
                ++x;
            }
            const Rect run{{double(start), double(y)}, {double(x - start), 1.0}};
            auto same = std::find_if(open.begin(), open.end(), [&](const Rect& r) {
                return r.origin.x == run.origin.x && r.size.width == run.size.width;
            });
            if (same != open.end()) {
                Rect grown = *same;
                grown.size.height += 1.0;
                open.erase(same);
                next.push_back(grown);
            } else {
                next.push_back(run);
            }
        }
        done.insert(done.end(), open.begin(), open.end());
        open = std::move(next);
    }
    done.insert(done.end(), open.begin(), open.end());
    return done;
}

} // namespace vorlane::platform
