// Light and dark appearance, reduce motion and the system colours resolved per appearance, with
// notices when they change. The program's one SystemAppearance follows a source: the desktop's
// settings live, a settable one in tests.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>

namespace vorlane::platform {

enum class AppearanceName { light, dark };

enum class SystemColor {
    label,
    secondaryLabel,
    tertiaryLabel,
    text,
    windowBackground,
    controlBackground,
    link,
    keyboardFocusIndicator,
    controlAccent,
    separator,
    systemFill,
    white,
};

// The kit's own table.
SRGBColor systemColor(SystemColor color, AppearanceName appearance);

struct AppearanceChange {
    bool appearance = false;
    bool reduceMotion = false;

    bool operator==(const AppearanceChange&) const = default;
};

class AppearanceSource {
public:
    virtual ~AppearanceSource() = default;
    virtual AppearanceName appearance() const = 0;
    virtual bool reduceMotion() const = 0;
    // Calls back on the main thread after either value may have changed.
    virtual std::shared_ptr<Disposable> observe(std::function<void()> changed) = 0;
};

// Set by hand.
class SimulatedAppearanceSource final : public AppearanceSource {
public:
    AppearanceName appearance() const override { return appearance_; }
    bool reduceMotion() const override { return reduceMotion_; }
    std::shared_ptr<Disposable> observe(std::function<void()> changed) override;

    void setAppearance(AppearanceName appearance);
    void setReduceMotion(bool reduce);

    struct Observers;

private:
    AppearanceName appearance_ = AppearanceName::light;
    bool reduceMotion_ = false;
    std::shared_ptr<Observers> observers_;
};

// The desktop's: GSettings' org.gnome.desktop.interface "color-scheme" ("prefer-dark") where
// the schema has it, else the lightness of Qt's window colour; reduce motion where
// "enable-animations" is off. Needs a QGuiApplication.
class LiveAppearanceSource final : public AppearanceSource {
public:
    LiveAppearanceSource();
    ~LiveAppearanceSource() override;

    AppearanceName appearance() const override;
    bool reduceMotion() const override;
    std::shared_ptr<Disposable> observe(std::function<void()> changed) override;
    // Whether the desktop's settings schema was found.
    bool readsSettings() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The program's appearance. Panels observe it and call each view's hooks once per change.
class SystemAppearance {
public:
    static SystemAppearance& shared();

    AppearanceName appearance() const { return appearance_; }
    bool reduceMotion() const { return reduceMotion_; }
    SRGBColor color(SystemColor color) const { return systemColor(color, appearance_); }

    // Follows a source from now on (light, without reduce motion, when null); a change against
    // the values so far is announced.
    void setSource(std::shared_ptr<AppearanceSource> source);
    std::shared_ptr<Disposable> onChange(std::function<void(const AppearanceChange&)> observer);

    struct Observers;

private:
    SystemAppearance();
    void refresh();

    AppearanceName appearance_ = AppearanceName::light;
    bool reduceMotion_ = false;
    std::shared_ptr<AppearanceSource> source_;
    std::shared_ptr<Disposable> watching_;
    std::shared_ptr<Observers> observers_;
};

} // namespace vorlane::platform
