// Appearance sources, the colour table and the program's appearance.
#include "Platform/UI/Appearance.h"

#include "Platform/Scheduling/MainThread.h"

// Before Qt's headers, whose "signals" keyword would clash with GLib's members of that name.
#include <gio/gio.h>

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QPalette>

#include <map>
#include <vector>

namespace vorlane::platform {

namespace {

// Observers by id, called in the order they came.
template <class Callback> struct ObserverList {
    std::map<std::uint64_t, Callback> entries;
    std::uint64_t next = 1;
};

} // namespace

// Components and alpha run from 0 to 1. Several entries are translucent and depend on what lies
// beneath: label is black or white at 0.85 alpha. With no default case, a compiler can warn when a
// new SystemColor has no entry.
SRGBColor systemColor(SystemColor color, AppearanceName appearance) {
    const bool dark = appearance == AppearanceName::dark;
    switch (color) {
    case SystemColor::label:
        return dark ? SRGBColor{1, 1, 1, 0.85} : SRGBColor{0, 0, 0, 0.85};
    case SystemColor::secondaryLabel:
        return dark ? SRGBColor{1, 1, 1, 0.55} : SRGBColor{0, 0, 0, 0.5};
    case SystemColor::tertiaryLabel:
        return dark ? SRGBColor{1, 1, 1, 0.25} : SRGBColor{0, 0, 0, 0.26};
    case SystemColor::text:
        return dark ? SRGBColor{1, 1, 1, 1} : SRGBColor{0, 0, 0, 1};
    case SystemColor::windowBackground:
        return dark ? SRGBColor{0.196, 0.196, 0.196, 1} : SRGBColor{0.925, 0.925, 0.925, 1};
    case SystemColor::controlBackground:
        return dark ? SRGBColor{0.118, 0.118, 0.118, 1} : SRGBColor{1, 1, 1, 1};
    case SystemColor::link:
        return dark ? SRGBColor{0.255, 0.612, 1, 1} : SRGBColor{0, 0.408, 0.855, 1};
    case SystemColor::keyboardFocusIndicator:
        return dark ? SRGBColor{0.102, 0.663, 1, 0.3} : SRGBColor{0.031, 0.376, 0.851, 0.25};
    case SystemColor::controlAccent:
        return dark ? SRGBColor{0.039, 0.518, 1, 1} : SRGBColor{0, 0.478, 1, 1};
    case SystemColor::separator:
        return dark ? SRGBColor{1, 1, 1, 0.1} : SRGBColor{0, 0, 0, 0.1};
    case SystemColor::systemFill:
        return dark ? SRGBColor{0.471, 0.471, 0.502, 0.36} : SRGBColor{0.471, 0.471, 0.502, 0.2};
    case SystemColor::white:
        return {1, 1, 1, 1};
    }
    // Opaque black, for a value outside the enumeration.
    return {0, 0, 0, 1};
}

struct SimulatedAppearanceSource::Observers : ObserverList<std::function<void()>> {};

std::shared_ptr<Disposable> SimulatedAppearanceSource::observe(std::function<void()> changed) {
    // The list is made on the first observation; until then the setters pass a null list, which
    // callAll() accepts.
    if (!observers_) {
        observers_ = std::make_shared<Observers>();
    }
    const auto id = observers_->next++;
    observers_->entries[id] = std::move(changed);
    return makeRegistryToken<Observers>(observers_,
                                        [id](Observers& list) { list.entries.erase(id); });
}

namespace {

template <class List> void callAll(const std::shared_ptr<List>& list) {
    if (!list) {
        return;
    }
    // Iterates a copy so a callback may add or dispose observers without invalidating the loop.
    // One disposed during the round can still be called in it.
    const auto entries = list->entries;
    for (const auto& [id, callback] : entries) {
        callback();
    }
}

} // namespace

void SimulatedAppearanceSource::setAppearance(AppearanceName appearance) {
    // Stored before the calls so that callbacks read the new value. Setting the same value calls
    // back too; SystemAppearance::refresh() filters out such repeats.
    appearance_ = appearance;
    callAll(observers_);
}

void SimulatedAppearanceSource::setReduceMotion(bool reduce) {
    reduceMotion_ = reduce;
    callAll(observers_);
}

// Live.

namespace {

// Palette changes reach the application object as events.
class PaletteWatcher final : public QObject {
public:
    std::function<void()> changed;
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees events bound for other objects as well, so the
        // receiver is checked. Returning false below lets the event travel on.
        if (watched == qGuiApp && event->type() == QEvent::ApplicationPaletteChange && changed) {
            changed();
        }
        return false;
    }
};

} // namespace

// The signal handler and the palette callback hold this object's raw address, so it lives on the
// heap behind a shared_ptr and undoes both registrations in its destructor.
struct LiveAppearanceSource::State : ObserverList<std::function<void()>> {
    GSettings* settings = nullptr;
    bool hasColorScheme = false;
    bool hasAnimations = false;
    gulong handler = 0;
    PaletteWatcher palette;

    ~State() {
        if (settings) {
            if (handler) {
                // Disconnected before the unref because the settings object may outlive this
                // reference, and its signal would then call into a destroyed State.
                g_signal_handler_disconnect(settings, handler);
            }
            g_object_unref(settings);
        }
        // The application may be gone before the source is; qGuiApp is null then.
        if (qGuiApp) {
            qGuiApp->removeEventFilter(&palette);
        }
    }

    void announce() {
        const auto copy = entries;
        for (const auto& [id, callback] : copy) {
            callback();
        }
    }

    // The signature follows GSettings' "changed" signal. The key is ignored, so a change to an
    // unrelated key in the schema also announces.
    static void onSettingChanged(GSettings*, gchar*, gpointer self) {
        static_cast<State*>(self)->announce();
    }
};

LiveAppearanceSource::LiveAppearanceSource() : state_(std::make_shared<State>()) {
    assertMainThread("LiveAppearanceSource.init");
    const char* schemaId = "org.gnome.desktop.interface";
    if (GSettingsSchemaSource* schemas = g_settings_schema_source_get_default()) {
        // Looked up first because g_settings_new() aborts the program when the schema is not
        // installed. TRUE searches the parent sources too.
        if (GSettingsSchema* schema = g_settings_schema_source_lookup(schemas, schemaId, TRUE)) {
            // Asking GSettings for a key the schema lacks also aborts, so the getters check these
            // flags before reading.
            state_->hasColorScheme = g_settings_schema_has_key(schema, "color-scheme");
            state_->hasAnimations = g_settings_schema_has_key(schema, "enable-animations");
            g_settings_schema_unref(schema);
            // With neither key there is nothing to read, so no settings object is opened and the
            // getters use their fallbacks.
            if (state_->hasColorScheme || state_->hasAnimations) {
                state_->settings = g_settings_new(schemaId);
                state_->handler = g_signal_connect(
                    state_->settings, "changed", G_CALLBACK(State::onSettingChanged), state_.get());
            }
        }
    }
    if (qGuiApp) {
        // Captures a raw pointer on purpose: a shared_ptr stored inside the State it points to
        // would keep that State alive forever.
        state_->palette.changed = [state = state_.get()] { state->announce(); };
        qGuiApp->installEventFilter(&state_->palette);
    }
}

LiveAppearanceSource::~LiveAppearanceSource() = default;

AppearanceName LiveAppearanceSource::appearance() const {
    if (state_->settings && state_->hasColorScheme) {
        // The returned string belongs to the caller, hence the g_free() below. Values other than
        // "prefer-dark" count as light.
        gchar* scheme = g_settings_get_string(state_->settings, "color-scheme");
        const bool dark = scheme && std::string(scheme) == "prefer-dark";
        g_free(scheme);
        return dark ? AppearanceName::dark : AppearanceName::light;
    }
    const QColor window = QGuiApplication::palette().color(QPalette::Window);
    // For example, a window grey of 0.196 reads as dark and one of 0.925 as light.
    return window.lightnessF() < 0.5 ? AppearanceName::dark : AppearanceName::light;
}

bool LiveAppearanceSource::reduceMotion() const {
    if (state_->settings && state_->hasAnimations) {
        // Inverted: the key says whether animations are on, the caller asks whether to reduce
        // them.
        return !g_settings_get_boolean(state_->settings, "enable-animations");
    }
    return false;
}

std::shared_ptr<Disposable> LiveAppearanceSource::observe(std::function<void()> changed) {
    const auto id = state_->next++;
    state_->entries[id] = std::move(changed);
    return makeRegistryToken<State>(state_, [id](State& state) { state.entries.erase(id); });
}

bool LiveAppearanceSource::readsSettings() const {
    // Also false when the schema exists but has neither key, as the constructor then opens
    // nothing.
    return state_->settings != nullptr;
}

// The program's.

struct SystemAppearance::Observers : ObserverList<std::function<void(const AppearanceChange&)>> {};

SystemAppearance& SystemAppearance::shared() {
    // Allocated and not deleted, so code running during static destruction can still use it, and
    // the this captured in setSource() stays valid.
    static SystemAppearance* appearance = new SystemAppearance();
    return *appearance;
}

SystemAppearance::SystemAppearance() : observers_(std::make_shared<Observers>()) {}

void SystemAppearance::setSource(std::shared_ptr<AppearanceSource> source) {
    assertMainThread("SystemAppearance.setSource");
    // The old observation ends before the source is replaced, so the old source no longer triggers
    // refresh().
    if (watching_) {
        watching_->dispose();
        watching_.reset();
    }
    source_ = std::move(source);
    if (source_) {
        watching_ = source_->observe([this] { refresh(); });
    }
    // The new source may already differ from the stored values, and its observer reports only
    // later changes.
    refresh();
}

void SystemAppearance::refresh() {
    const AppearanceName appearance = source_ ? source_->appearance() : AppearanceName::light;
    const bool reduce = source_ ? source_->reduceMotion() : false;
    // Compared before the members are overwritten. Going from light to dark with motion unchanged
    // gives {true, false}.
    const AppearanceChange change{appearance != appearance_, reduce != reduceMotion_};
    appearance_ = appearance;
    reduceMotion_ = reduce;
    // Sources call back when something may have changed; observers hear only of a real difference.
    if (!change.appearance && !change.reduceMotion) {
        return;
    }
    // The new values are stored by now, so an observer that calls color() gets the new appearance.
    // The copy lets observers register or leave during the round.
    const auto entries = observers_->entries;
    for (const auto& [id, observer] : entries) {
        observer(change);
    }
}

std::shared_ptr<Disposable>
SystemAppearance::onChange(std::function<void(const AppearanceChange&)> observer) {
    // The observer is not called on registration; a caller that needs the current state reads it
    // separately.
    const auto id = observers_->next++;
    observers_->entries[id] = std::move(observer);
    return makeRegistryToken<Observers>(observers_,
                                        [id](Observers& list) { list.entries.erase(id); });
}

} // namespace vorlane::platform
