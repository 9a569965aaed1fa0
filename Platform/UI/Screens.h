// The screens the bar can stand on, in global coordinates with the origin at the bottom left of
// the primary screen and y up (the flip is about the primary screen's height), and notices when
// they change. The live list reads Qt; the simulated desktop's is set by tests and probes.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

struct Screen {
    Rect frame;
    // The frame less what panels and bars of the desktop reserve.
    Rect visibleFrame;
    double backingScale = 1.0;
    std::string identifier;

    bool operator==(const Screen&) const = default;
};

class Screens {
public:
    virtual ~Screens() = default;

    // Every screen, the primary first.
    virtual std::vector<Screen> screens() const = 0;
    // The screen holding the window that takes the keyboard, else the primary.
    virtual std::optional<Screen> main() const = 0;
    std::optional<Screen> primary() const;
    // The screen sharing the largest area with the rectangle; absent when it meets none.
    std::optional<Screen> screenOf(const Rect& rect) const;
    // Called after the list or a screen's geometry changes.
    virtual std::shared_ptr<Disposable> onChange(std::function<void()> observer) = 0;
};

// A list set by hand.
class SimulatedScreens final : public Screens {
public:
    explicit SimulatedScreens(std::vector<Screen> screens = {});

    std::vector<Screen> screens() const override;
    std::optional<Screen> main() const override;
    std::shared_ptr<Disposable> onChange(std::function<void()> observer) override;

    // Replaces the list and tells the observers when it differs.
    void setScreens(std::vector<Screen> screens);
    // The main screen by identifier; an unknown or empty one falls back to the primary.
    void setMain(std::string identifier);

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The screens Qt reports. Needs a QGuiApplication.
class QtScreens final : public Screens {
public:
    QtScreens();
    ~QtScreens() override;

    std::vector<Screen> screens() const override;
    std::optional<Screen> main() const override;
    std::shared_ptr<Disposable> onChange(std::function<void()> observer) override;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace vorlane::platform
