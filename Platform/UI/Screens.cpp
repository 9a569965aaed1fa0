// Screen lists.
#include "Platform/UI/Screens.h"

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/UI/QtGeometry.h"
#include "Platform/UI/ServerPixels.h"

#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace vorlane::platform {

namespace {

struct Observers {
    std::vector<std::pair<std::uint64_t, std::function<void()>>> list;
    std::uint64_t next = 0;

    void notify() const {
        // A copy: an observer may end its own observation.
        const auto copy = list;
        for (const auto& [id, observer] : copy) {
            observer();
        }
    }
};

template <class State>
std::shared_ptr<Disposable> observe(const std::shared_ptr<State>& state,
                                    std::function<void()> observer) {
    const auto id = state->observers.next++;
    state->observers.list.emplace_back(id, std::move(observer));
    return makeRegistryToken<State>(state, [id](State& s) {
        std::erase_if(s.observers.list, [id](const auto& entry) { return entry.first == id; });
    });
}

} // namespace

std::optional<Screen> Screens::primary() const {
    const auto all = screens();
    if (all.empty()) {
        return std::nullopt;
    }
    return all.front();
}

std::optional<Screen> Screens::screenOf(const Rect& rect) const {
    std::optional<Screen> best;
    double bestArea = 0.0;
    for (const auto& screen : screens()) {
        const Rect common = screen.frame.intersection(rect);
        const double area = common.isNull() ? 0.0 : common.width() * common.height();
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

struct SimulatedScreens::State {
    std::vector<Screen> screens;
    std::string main;
    Observers observers;
};

SimulatedScreens::SimulatedScreens(std::vector<Screen> screens)
    : state_(std::make_shared<State>()) {
    state_->screens = std::move(screens);
}

std::vector<Screen> SimulatedScreens::screens() const {
    return state_->screens;
}

std::optional<Screen> SimulatedScreens::main() const {
    for (const auto& screen : state_->screens) {
        if (!state_->main.empty() && screen.identifier == state_->main) {
            return screen;
        }
    }
    return primary();
}

std::shared_ptr<Disposable> SimulatedScreens::onChange(std::function<void()> observer) {
    return observe(state_, std::move(observer));
}

void SimulatedScreens::setScreens(std::vector<Screen> screens) {
    if (screens == state_->screens) {
        return;
    }
    state_->screens = std::move(screens);
    state_->observers.notify();
}

void SimulatedScreens::setMain(std::string identifier) {
    state_->main = std::move(identifier);
}

struct QtScreens::State {
    Observers observers;
    QObject context;
};

Rect toRect(const QRect& rect) {
    return Rect{{double(rect.x()), double(rect.y())},
                {double(rect.width()), double(rect.height())}};
}

ScreenSpace primaryScreenSpace() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    return ScreenSpace(primary ? toRect(primary->geometry()) : Rect::zero());
}

namespace {

// The screen's geometry less the strips other programs' panels keep along its edges. The
// toolkit's own available area also leaves out the strips this program keeps, and a bar placed
// inside that would push itself inward.
QRect availableBeside(const QRect& geometry, const std::vector<PanelWindowStrip>& strips) {
    int left = geometry.left();
    int top = geometry.top();
    int right = geometry.right() + 1;
    int bottom = geometry.bottom() + 1;
    for (const auto& strip : strips) {
        const QRect frame(
            int(std::lround(strip.frame.minX())), int(std::lround(strip.frame.minY())),
            int(std::lround(strip.frame.width())), int(std::lround(strip.frame.height())));
        if (!frame.intersects(geometry)) {
            continue;
        }
        switch (strip.edge) {
        case PanelWindowStrip::Edge::left:
            left = std::max(left, frame.right() + 1);
            break;
        case PanelWindowStrip::Edge::right:
            right = std::min(right, frame.left());
            break;
        case PanelWindowStrip::Edge::top:
            top = std::max(top, frame.bottom() + 1);
            break;
        case PanelWindowStrip::Edge::bottom:
            bottom = std::min(bottom, frame.top());
            break;
        }
    }
    if (right <= left || bottom <= top) {
        return geometry;
    }
    return QRect(left, top, right - left, bottom - top);
}

Screen describe(const QScreen& screen, const ScreenSpace& space,
                const std::optional<std::vector<PanelWindowStrip>>& strips) {
    const QRect available =
        strips ? availableBeside(screen.geometry(), *strips) : screen.availableGeometry();
    return Screen{space.toSystem(toRect(screen.geometry())), space.toSystem(toRect(available)),
                  screen.devicePixelRatio(), screen.name().toStdString()};
}

// What other programs' panels keep, where the window system tells, in the toolkit's coordinates.
std::optional<std::vector<PanelWindowStrip>> othersStrips() {
    const auto system = panelWindowSystem();
    auto strips = system ? system->stripsOfOthers() : std::nullopt;
    if (strips) {
        for (auto& strip : *strips) {
            strip.frame = fromServerPixels(strip.frame);
        }
    }
    return strips;
}

} // namespace

QtScreens::QtScreens() : state_(std::make_shared<State>()) {
    auto* app = qGuiApp;
    if (!app) {
        return;
    }
    const std::weak_ptr<State> weak = state_;
    auto changed = [weak] {
        if (auto state = weak.lock()) {
            state->observers.notify();
        }
    };
    auto watch = [&state = *state_, changed](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, &state.context, changed);
        QObject::connect(screen, &QScreen::availableGeometryChanged, &state.context, changed);
        QObject::connect(screen, &QScreen::physicalDotsPerInchChanged, &state.context, changed);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    QObject::connect(app, &QGuiApplication::screenAdded, &state_->context,
                     [watch, changed](QScreen* screen) {
                         watch(screen);
                         changed();
                     });
    QObject::connect(app, &QGuiApplication::screenRemoved, &state_->context, changed);
    QObject::connect(app, &QGuiApplication::primaryScreenChanged, &state_->context, changed);
}

QtScreens::~QtScreens() = default;

std::vector<Screen> QtScreens::screens() const {
    std::vector<Screen> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary) {
        return result;
    }
    const ScreenSpace space = primaryScreenSpace();
    const auto strips = othersStrips();
    result.push_back(describe(*primary, space, strips));
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            result.push_back(describe(*screen, space, strips));
        }
    }
    return result;
}

std::optional<Screen> QtScreens::main() const {
    if (const QWindow* focus = QGuiApplication::focusWindow()) {
        if (const QScreen* screen = focus->screen()) {
            return describe(*screen, primaryScreenSpace(), othersStrips());
        }
    }
    return primary();
}

std::shared_ptr<Disposable> QtScreens::onChange(std::function<void()> observer) {
    return observe(state_, std::move(observer));
}

} // namespace vorlane::platform
