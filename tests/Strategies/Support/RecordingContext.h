// An extension context that accepts every registration and journals it, so a test can see
// exactly what an extension's activation asks for, in order, and nothing else; and loading a
// built-in extension through the extension loader, as the host does.
#pragma once

#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "tests/Sources/Support/BuiltInLoading.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// Gives an extension a full set of registries that record calls instead of installing anything.
// Each registry is a nested class with a reference back to the context, and its register calls go
// through note, which adds to one shared journal and returns a disposable. Pages, surface bindings
// and the chrome and expansion strategies are also stored for closer checks. For tests that load
// through a real host instead, inventory reduces the host's registries to a value that can be
// compared with an expected one.
class RecordingContext final : public ExtensionContext,
                               public std::enable_shared_from_this<RecordingContext> {
public:
    // One entry per registration, in order: "chrome", "barSurfaceBindings", "settingsPane",
    // "expansion", and so on.
    std::vector<std::string> journal;
    // Filled in step with the "chrome" entries of the journal. The shared pointers keep the
    // strategies alive for as long as the context lives.
    std::vector<std::shared_ptr<ChromeStrategy>> chromeStrategies;
    // One inner list per registration call, so two calls with one binding each can be told from
    // one call with two.
    std::vector<std::vector<BarSurfaceBinding>> surfaceBindings;
    std::vector<SettingsPage> pages;
    std::vector<std::shared_ptr<ExpansionStrategy>> expansionStrategies;

    // Asking for a registry leaves no journal entry; only calls made on it do. Each accessor
    // returns the same instance for the whole life of the context.
    std::shared_ptr<SourceRegistration> sources() override { return sources_; }
    std::shared_ptr<LayoutRegistry> layout() override { return layout_; }
    std::shared_ptr<CommandRegistry> commands() override { return commands_; }
    std::shared_ptr<ViewFactoryRegistry> viewFactories() override { return viewFactories_; }
    std::shared_ptr<HostServiceRegistry> hostServices() override { return hostServices_; }
    std::shared_ptr<ExpansionRegistry> expansion() override { return expansion_; }
    std::shared_ptr<ChromeRegistry> chrome() override { return chrome_; }
    std::shared_ptr<SettingsPaneRegistrar> settingsPane() override { return settingsPane_; }
    std::shared_ptr<InputBindingRegistry> inputBindings() override { return inputBindings_; }
    std::shared_ptr<GestureBindingRegistry> gestureBindings() override { return gestureBindings_; }
    std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings() override {
        return barSurfaceBindings_;
    }
    // Logs the key and finds nothing, so an extension activated here has to cope with a null
    // service.
    std::shared_ptr<HostService> service(const std::string& key) override {
        journal.push_back("service " + key);
        return nullptr;
    }
    // Only the fact of the call is kept; the contribution itself is not recorded.
    std::shared_ptr<platform::Disposable> contribute(const Contribution&) override {
        return note("contribute");
    }
    void invalidateDecoration(const std::string& decorationID) override {
        journal.push_back("invalidateDecoration " + decorationID);
    }

private:
    // The common end of every registration. The returned disposable knows nothing of the context,
    // so disposing of it never takes an entry out of the journal.
    std::shared_ptr<platform::Disposable> note(std::string entry) {
        journal.push_back(std::move(entry));
        return std::make_shared<platform::NullDisposable>();
    }

    // A nested class may call the private note. It holds a plain reference because the context
    // owns the registry, and a shared pointer back would form a cycle that frees neither. A
    // registry must therefore not be used after its context is gone.
    struct Sources final : SourceRegistration {
        RecordingContext& owner;
        explicit Sources(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable> registerSource(std::shared_ptr<ItemSource>) override {
            return owner.note("sources");
        }
        // A signal is no registration and returns nothing, so it writes to the journal directly,
        // with the source ID after the word.
        void signal(const std::string& sourceID) override {
            owner.journal.push_back("signal " + sourceID);
        }
    };
    struct Layouts final : LayoutRegistry {
        RecordingContext& owner;
        explicit Layouts(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable>
        registerLayoutManager(std::shared_ptr<LayoutManager>) override {
            return owner.note("layout");
        }
    };
    struct Commands final : CommandRegistry {
        RecordingContext& owner;
        explicit Commands(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable> registerCommand(std::string id,
                                                              CommandAction) override {
            return owner.note("command " + id);
        }
        // Writes the same entry as the shorter overload, so the journal shows the command's ID but
        // not which overload was called.
        std::shared_ptr<platform::Disposable> registerCommand(std::string id, std::string,
                                                              std::string, CommandAction) override {
            return owner.note("command " + id);
        }
        // Stays empty even after commands were registered; a test has to look for them in the
        // journal.
        std::vector<DeclaredCommand> declaredCommands() const override { return {}; }
    };
    struct ViewFactories final : ViewFactoryRegistry {
        RecordingContext& owner;
        explicit ViewFactories(RecordingContext& o) : owner(o) {}
        // The key becomes part of the entry, while the factory is dropped and not kept alive.
        std::shared_ptr<platform::Disposable>
        registerFactory(std::string key, std::shared_ptr<ItemViewFactory>) override {
            return owner.note("viewFactory " + key);
        }
    };
    struct HostServices final : HostServiceRegistry {
        RecordingContext& owner;
        explicit HostServices(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable> registerService(std::shared_ptr<HostService>,
                                                              const std::string& key) override {
            return owner.note("hostService " + key);
        }
    };
    struct Expansion final : ExpansionRegistry {
        RecordingContext& owner;
        explicit Expansion(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable>
        registerStrategy(std::shared_ptr<ExpansionStrategy> strategy) override {
            // Stored before the entry is written, so the n-th "expansion" entry belongs to the
            // n-th stored strategy.
            owner.expansionStrategies.push_back(std::move(strategy));
            return owner.note("expansion");
        }
        // Registering does not activate: this remains null whatever has been stored.
        std::shared_ptr<ExpansionStrategy> active() const override { return nullptr; }
    };
    struct Chrome final : ChromeRegistry {
        RecordingContext& owner;
        explicit Chrome(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable>
        registerStrategy(std::shared_ptr<ChromeStrategy> strategy) override {
            owner.chromeStrategies.push_back(std::move(strategy));
            return owner.note("chrome");
        }
        std::shared_ptr<ChromeStrategy> active() const override { return nullptr; }
    };
    struct Panes final : SettingsPaneRegistrar {
        RecordingContext& owner;
        explicit Panes(RecordingContext& o) : owner(o) {}
        // Takes the page by value and moves it into the context, so a test can compare the
        // complete page and not just its entry.
        std::shared_ptr<platform::Disposable> registerPage(SettingsPage page) override {
            owner.pages.push_back(std::move(page));
            return owner.note("settingsPane");
        }
    };
    struct InputBindings final : InputBindingRegistry {
        RecordingContext& owner;
        explicit InputBindings(RecordingContext& o) : owner(o) {}
        // One entry per call, however many bindings the list holds, even none.
        std::shared_ptr<platform::Disposable> registerBindings(std::vector<InputBinding>) override {
            return owner.note("inputBindings");
        }
    };
    struct GestureBindings final : GestureBindingRegistry {
        RecordingContext& owner;
        explicit GestureBindings(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable>
        registerBindings(std::vector<GestureBinding>) override {
            return owner.note("gestureBindings");
        }
    };
    struct SurfaceBindings final : BarSurfaceBindingRegistry {
        RecordingContext& owner;
        explicit SurfaceBindings(RecordingContext& o) : owner(o) {}
        std::shared_ptr<platform::Disposable>
        registerBindings(std::vector<BarSurfaceBinding> bindings) override {
            // The list is kept whole, unlike the input and gesture bindings, of which only the
            // call is recorded.
            owner.surfaceBindings.push_back(std::move(bindings));
            return owner.note("barSurfaceBindings");
        }
    };

    // The registries are built while the context is still under construction. That works because
    // their constructors only bind the reference; shared_from_this could not be used here, as no
    // shared pointer owns the context yet.
    std::shared_ptr<Sources> sources_ = std::make_shared<Sources>(*this);
    std::shared_ptr<Layouts> layout_ = std::make_shared<Layouts>(*this);
    std::shared_ptr<Commands> commands_ = std::make_shared<Commands>(*this);
    std::shared_ptr<ViewFactories> viewFactories_ = std::make_shared<ViewFactories>(*this);
    std::shared_ptr<HostServices> hostServices_ = std::make_shared<HostServices>(*this);
    std::shared_ptr<Expansion> expansion_ = std::make_shared<Expansion>(*this);
    std::shared_ptr<Chrome> chrome_ = std::make_shared<Chrome>(*this);
    std::shared_ptr<Panes> settingsPane_ = std::make_shared<Panes>(*this);
    std::shared_ptr<InputBindings> inputBindings_ = std::make_shared<InputBindings>(*this);
    std::shared_ptr<GestureBindings> gestureBindings_ = std::make_shared<GestureBindings>(*this);
    std::shared_ptr<SurfaceBindings> barSurfaceBindings_ = std::make_shared<SurfaceBindings>(*this);
};

// What a host's registries hold after loading, registry by registry.
struct HostInventory {
    // The defaults describe a host that holds nothing, so an expected value needs only the fields
    // that should differ.
    bool chromeActive = false;
    bool expansionActive = false;
    std::size_t surfaceBindings = 0;
    std::size_t inputBindings = 0;
    std::size_t gestureBindings = 0;
    // Compared in order, so a test that expects several pages must list them in the order the host
    // reports them.
    std::vector<std::string> pageIDs;
    std::size_t declaredCommands = 0;
    std::size_t badgeKinds = 0;
    std::size_t decorations = 0;

    // Compares all fields, including ones added later. A new field must also be filled in by
    // inventory, or it keeps its default and every comparison on it says nothing about the host.
    bool operator==(const HostInventory&) const = default;
};

// Takes a snapshot: later changes to the host do not reach the returned value. The host's
// registries pointer is dereferenced without a check, so it must be set.
inline HostInventory inventory(const BuiltInHost& host) {
    const ExtensionHostRegistries& registries = *host.registries;
    HostInventory held;
    held.chromeActive = registries.chrome().active() != nullptr;
    held.expansionActive = registries.expansion().active() != nullptr;
    // From here on most registries are reduced to a count. Equal inventories therefore mean
    // equally many bindings, not the same ones.
    held.surfaceBindings = registries.barSurfaceBindings().unionList().size();
    held.inputBindings = registries.bindings().unionList().size();
    held.gestureBindings = registries.gestureBindings().unionList().size();
    // The page IDs, like the decorations below, are asked of the host itself and not of its
    // registries.
    held.pageIDs = host.settingsPageIDs();
    held.declaredCommands = registries.commands().declaredCommands().size();
    held.badgeKinds = registries.badgeKinds().ordered().size();
    held.decorations = host.decorationIDs().size();
    return held;
}

} // namespace vorlane::test_support
