// The gated context of an extension running in the host process, and its gated registries.
#include "Engine/Loading/LoadedContext.h"

#include "Engine/Configuration/DeclaredSettingsPane.h"
#include "Engine/Contributions/ExtensionError.h"
#include "Engine/Contributions/IdentifierPrefix.h"
#include "Engine/Extensions/Identity.h"
#include "Engine/Extensions/PerExtensionGating.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

// The gated registries reach the context's checks through here.
struct LoadedContextAccess {
    using Token = std::shared_ptr<platform::Disposable>;

    // Stands in for a real token when nothing was registered, so a caller can dispose of what it
    // gets without testing for null.
    static Token inert() { return std::make_shared<platform::NullDisposable>(); }

    // The context while it exists and is open; null otherwise, and then nothing may register.
    static std::shared_ptr<LoadedContext> admitting(const std::weak_ptr<LoadedContext>& weak) {
        // Checked before the lock, so the thread rule covers calls made after the context is gone
        // too.
        platform::assertMainThread("LoadedContext.register");
        auto context = weak.lock();
        // The caller holds the returned pointer for the whole registration, which keeps the
        // context alive even if its last other owner lets go meanwhile.
        return context && context->isOpen() ? context : nullptr;
    }

    // Gate for kinds whose undeclared use is an error at the call itself: it throws into the
    // extension, and an exception that leaves the activation makes the loader roll back. The
    // closed check comes first, so a late call gets an inert token and no exception, declared or
    // not.
    template <class Register>
    static Token hard(const std::weak_ptr<LoadedContext>& weak, ContributionKind kind,
                      Register&& registration) {
        auto context = admitting(weak);
        if (!context) {
            return inert();
        }
        context->requireDeclared(kind);
        // The registration runs before anything is recorded; if it throws, the rollback gains no
        // entry for it.
        return context->record(registration(*context));
    }

    // Gate for kinds whose undeclared use does not throw. The extension gets an inert token and
    // runs on, but the context is marked violated, and the loader withdraws the whole activation
    // once the extension's activate call returns.
    template <class Register>
    static Token soft(const std::weak_ptr<LoadedContext>& weak, ContributionKind kind,
                      Register&& registration) {
        auto context = admitting(weak);
        // The order matters: admitSoft marks a violation, so it must be asked only of an open
        // context. A late call is turned away without a mark.
        if (!context || !context->admitSoft(kind)) {
            return inert();
        }
        return context->record(registration(*context));
    }

    // Called inside the registration step, after the kind has passed, so an undeclared command
    // reports the missing declaration rather than its identifier.
    static void requireOwnPrefix(const LoadedContext& context, const std::string& commandID) {
        if (!hasIdentifierPrefix(commandID, context.manifest().id)) {
            throw ExtensionError::commandIDPrefixViolation(commandID);
        }
    }
};

namespace {

using Access = LoadedContextAccess;
using Token = Access::Token;
using WeakContext = std::weak_ptr<LoadedContext>;

// Holds both the context and the host weakly. Registering goes through the context and its gate,
// while signalling needs only the host, which is why the host is kept separately.
class GatedSourceRegistry final : public SourceRegistration {
public:
    GatedSourceRegistry(WeakContext context, std::weak_ptr<ExtensionHostRegistries> host)
        : context_(std::move(context)), host_(std::move(host)) {}

    Token registerSource(std::shared_ptr<ItemSource> source) override {
        // The source is captured by reference and moved only inside the callback, so a refused
        // call never hands it to the host.
        return Access::hard(context_, ContributionKind::itemSource, [&](LoadedContext& context) {
            return context.host()->resolution().sources().registerSource(std::move(source));
        });
    }

    // A signal registers nothing, so it passes even once the activation has ended, and once the
    // loader has let go of the context: an extension signals long after its activation returned.
    void signal(const std::string& sourceID) override {
        // Once the host is gone there is nobody to tell, and the signal is dropped.
        if (auto host = host_.lock()) {
            host->resolution().sources().signal(sourceID);
        }
    }

private:
    WeakContext context_;
    std::weak_ptr<ExtensionHostRegistries> host_;
};

// Keeps a registry alive until the activation that made it ends.
class Retainer final : public platform::Disposable {
public:
    // The pointer to const void still destroys the object as its real type, because a shared
    // pointer remembers how to delete what it was made from.
    explicit Retainer(std::shared_ptr<const void> kept) : kept_(std::move(kept)) {}
    // Dropping the reference is all the withdrawal there is; a second call finds the pointer empty
    // and changes nothing.
    void dispose() override { kept_.reset(); }

private:
    std::shared_ptr<const void> kept_;
};

// Offers the layout interface without ever accepting a manager. On an open context an undeclared
// kind throws undeclaredContribution and a declared one throws layoutManagerAlreadyRegistered; on
// a closed one the caller gets an inert token.
class GatedLayoutRegistry final : public LayoutRegistry {
public:
    explicit GatedLayoutRegistry(WeakContext context) : context_(std::move(context)) {}

    // The host's layout manager is fixed when it is built.
    Token registerLayoutManager(std::shared_ptr<LayoutManager> manager) override {
        (void)manager;
        // The return type is spelled out because the body only throws: it would otherwise be
        // deduced as void, which the gate could not pass on to be recorded.
        return Access::hard(context_, ContributionKind::layoutManager, [](LoadedContext&) -> Token {
            throw ExtensionError::layoutManagerAlreadyRegistered();
        });
    }

private:
    WeakContext context_;
};

// Adds an ownership rule to the declaration check: a command's identifier must carry the prefix of
// the extension's own identifier.
class GatedCommandRegistry final : public CommandRegistry {
public:
    explicit GatedCommandRegistry(WeakContext context) : context_(std::move(context)) {}

    Token registerCommand(std::string id, CommandAction action) override {
        return Access::hard(context_, ContributionKind::command, [&](LoadedContext& context) {
            // Must stay ahead of the next statement, which moves the identifier away; the check
            // and its error both need the text intact.
            Access::requireOwnPrefix(context, id);
            return context.host()->commands().registerCommand(std::move(id), std::move(action));
        });
    }

    Token registerCommand(std::string id, std::string label, std::string defaultCombo,
                          CommandAction action) override {
        return Access::hard(context_, ContributionKind::command, [&](LoadedContext& context) {
            Access::requireOwnPrefix(context, id);
            return context.host()->commands().registerCommand(
                std::move(id), std::move(label), std::move(defaultCombo), std::move(action));
        });
    }

    // Reading is not gated: it needs neither a declaration nor an open context, only a living one.
    // The list is the host's own, unfiltered, and is empty once the context is gone.
    std::vector<DeclaredCommand> declaredCommands() const override {
        auto context = context_.lock();
        return context ? context->host()->commands().declaredCommands()
                       : std::vector<DeclaredCommand>{};
    }

private:
    WeakContext context_;
};

class GatedViewFactoryRegistry final : public ViewFactoryRegistry {
public:
    explicit GatedViewFactoryRegistry(WeakContext context) : context_(std::move(context)) {}

    // Nothing in the host keeps a view factory; the declaration is all that is checked.
    Token registerFactory(std::string key, std::shared_ptr<ItemViewFactory> factory) override {
        (void)key;
        (void)factory;
        // The inert token is recorded like any other, so the rollback holds an entry whose
        // disposal has nothing to undo.
        return Access::hard(context_, ContributionKind::viewFactory,
                            [](LoadedContext&) { return Access::inert(); });
    }

private:
    WeakContext context_;
};

class GatedHostServiceRegistry final : public HostServiceRegistry {
public:
    explicit GatedHostServiceRegistry(WeakContext context) : context_(std::move(context)) {}

    Token registerService(std::shared_ptr<HostService> service, const std::string& key) override {
        // A hard gate: binding a service of an undeclared kind throws before the service or its
        // key reaches the host.
        return Access::hard(context_, ContributionKind::hostService, [&](LoadedContext& context) {
            return context.host()->services().bind(std::move(service), key);
        });
    }

private:
    WeakContext context_;
};

class GatedExpansionRegistry final : public ExpansionRegistry {
public:
    explicit GatedExpansionRegistry(WeakContext context) : context_(std::move(context)) {}

    // Being soft, an undeclared strategy comes back as an inert token and does not reach the host,
    // but the activation is then bound to be withdrawn.
    Token registerStrategy(std::shared_ptr<ExpansionStrategy> strategy) override {
        return Access::soft(
            context_, ContributionKind::expansionStrategy, [&](LoadedContext& context) {
                return context.host()->expansion().registerStrategy(std::move(strategy));
            });
    }

    // Answers with the host's active strategy, whoever registered it; null means that the context
    // is gone or that the host gave none.
    std::shared_ptr<ExpansionStrategy> active() const override {
        auto context = context_.lock();
        return context ? context->host()->expansion().active() : nullptr;
    }

private:
    WeakContext context_;
};

class GatedChromeRegistry final : public ChromeRegistry {
public:
    explicit GatedChromeRegistry(WeakContext context) : context_(std::move(context)) {}

    // Takes the same soft path as expansion strategies: the kind is checked first, and the
    // strategy is moved to the host only when it passes.
    Token registerStrategy(std::shared_ptr<ChromeStrategy> strategy) override {
        return Access::soft(
            context_, ContributionKind::chromeStrategy, [&](LoadedContext& context) {
                return context.host()->chrome().registerStrategy(std::move(strategy));
            });
    }

    std::shared_ptr<ChromeStrategy> active() const override {
        auto context = context_.lock();
        return context ? context->host()->chrome().active() : nullptr;
    }

private:
    WeakContext context_;
};

class GatedSettingsPaneRegistry final : public SettingsPaneRegistrar {
public:
    explicit GatedSettingsPaneRegistry(WeakContext context) : context_(std::move(context)) {}

    // The pane is kept under the extension's own identifier, replacing its earlier one.
    Token registerPage(SettingsPage page) override {
        // The identifier comes from the context's manifest and not from the page, so an extension
        // cannot file a pane under another's name.
        return Access::soft(context_, ContributionKind::settingsPane, [&](LoadedContext& context) {
            // The planted fault of the pane registry: a pane declared by an extension outside
            // the program's own namespace, one this build never shipped, is not taken up.
            const bool shipped =
                context.manifest().id.starts_with(std::string(Identity::extensionNamespace) + ".");
            // The dot added to the namespace keeps out identifiers that merely begin alike: with a
            // namespace "a.b", "a.b.c" counts as shipped and "a.bc" does not. The fault is
            // consulted only for the latter sort.
            if (!shipped && platform::plantedFault("pane-registry-ignores-runtime")) {
                // This leaves the gate unviolated, so the activation still succeeds, only without
                // its pane.
                return Access::inert();
            }
            return context.host()->settingsPanes().declare(
                DeclaredSettingsPane{std::move(page), context.manifest().id});
        });
    }

private:
    WeakContext context_;
};

class GatedInputBindingRegistry final : public InputBindingRegistry {
public:
    explicit GatedInputBindingRegistry(WeakContext context) : context_(std::move(context)) {}

    Token registerBindings(std::vector<InputBinding> bindings) override {
        // The whole list passes or fails as one, and a single token stands for all its bindings.
        return Access::soft(context_, ContributionKind::inputBinding, [&](LoadedContext& context) {
            return context.host()->bindings().registerBindings(std::move(bindings));
        });
    }

private:
    WeakContext context_;
};

class GatedGestureBindingRegistry final : public GestureBindingRegistry {
public:
    explicit GatedGestureBindingRegistry(WeakContext context) : context_(std::move(context)) {}

    Token registerBindings(std::vector<GestureBinding> bindings) override {
        // Gesture bindings are a kind of their own; declaring input bindings does not admit them.
        return Access::soft(
            context_, ContributionKind::gestureBinding, [&](LoadedContext& context) {
                return context.host()->gestureBindings().registerBindings(std::move(bindings));
            });
    }

private:
    WeakContext context_;
};

class GatedBarSurfaceBindingRegistry final : public BarSurfaceBindingRegistry {
public:
    explicit GatedBarSurfaceBindingRegistry(WeakContext context) : context_(std::move(context)) {}

    Token registerBindings(std::vector<BarSurfaceBinding> bindings) override {
        // Needs its own declared kind as well, and hands the list to a host registry separate from
        // those of input and gesture bindings.
        return Access::soft(
            context_, ContributionKind::barSurfaceBinding, [&](LoadedContext& context) {
                return context.host()->barSurfaceBindings().registerBindings(std::move(bindings));
            });
    }

private:
    WeakContext context_;
};

// The registry of a slot, made on first read and then kept.
template <class Gated, class Interface>
std::shared_ptr<Interface> slot(std::shared_ptr<Interface>& kept, const WeakContext& context) {
    // The parameter refers to the context's own member, so the registry made here is found again
    // on the next read. The registry holds the context only weakly; a strong pointer would form a
    // cycle, and neither would ever be freed.
    if (!kept) {
        kept = std::make_shared<Gated>(context);
    }
    return kept;
}

} // namespace

std::shared_ptr<LoadedContext> LoadedContext::create(ExtensionManifest manifest,
                                                     std::shared_ptr<ExtensionHostRegistries> host,
                                                     std::shared_ptr<Rollback> rollback) {
    // Checked before the moves below, while the manifest's identifier can still be read for the
    // message.
    if (!host || !rollback) {
        throw std::invalid_argument("LoadedContext: null host or rollback for \"" + manifest.id +
                                    "\"");
    }
    // The object must be owned by a shared pointer from the start: the registries get their link
    // from weak_from_this, which would be empty without an owner, and every registration would
    // then end as an inert token.
    return std::shared_ptr<LoadedContext>(
        new LoadedContext(std::move(manifest), std::move(host), std::move(rollback)));
}

LoadedContext::LoadedContext(ExtensionManifest manifest,
                             std::shared_ptr<ExtensionHostRegistries> host,
                             std::shared_ptr<Rollback> rollback)
    : manifest_(std::move(manifest)), host_(std::move(host)), rollback_(std::move(rollback)) {}

// Does by hand what slot does for the others, because this registry also takes the host and must
// be retained beyond the context's life.
std::shared_ptr<SourceRegistration> LoadedContext::sources() {
    if (!sources_) {
        auto registry = std::make_shared<GatedSourceRegistry>(weak_from_this(), host_);
        // Extensions keep their source registry to signal their sources later, and may hold it
        // weakly, as the chains that outlive an activation's call do; the loader keeps neither
        // them nor this context, so the activation's record keeps the registry until it ends.
        rollback_->append(std::make_shared<Retainer>(registry));
        // Comes after the retainer has taken its share, since the move leaves the local pointer
        // empty. The retainer also enters the record ahead of any source registered here, so a
        // rollback that runs last first drops the registry after those sources.
        sources_ = std::move(registry);
    }
    return sources_;
}
// This and the getters below hand out the same registry on each read and check nothing themselves;
// the gate is applied when something is registered, so reading one for an undeclared kind is no
// violation.
std::shared_ptr<LayoutRegistry> LoadedContext::layout() {
    return slot<GatedLayoutRegistry>(layout_, weak_from_this());
}
std::shared_ptr<CommandRegistry> LoadedContext::commands() {
    return slot<GatedCommandRegistry>(commands_, weak_from_this());
}
std::shared_ptr<ViewFactoryRegistry> LoadedContext::viewFactories() {
    return slot<GatedViewFactoryRegistry>(viewFactories_, weak_from_this());
}
std::shared_ptr<HostServiceRegistry> LoadedContext::hostServices() {
    return slot<GatedHostServiceRegistry>(hostServices_, weak_from_this());
}
std::shared_ptr<ExpansionRegistry> LoadedContext::expansion() {
    return slot<GatedExpansionRegistry>(expansion_, weak_from_this());
}
std::shared_ptr<ChromeRegistry> LoadedContext::chrome() {
    return slot<GatedChromeRegistry>(chrome_, weak_from_this());
}
std::shared_ptr<SettingsPaneRegistrar> LoadedContext::settingsPane() {
    return slot<GatedSettingsPaneRegistry>(settingsPane_, weak_from_this());
}
std::shared_ptr<InputBindingRegistry> LoadedContext::inputBindings() {
    return slot<GatedInputBindingRegistry>(inputBindings_, weak_from_this());
}
std::shared_ptr<GestureBindingRegistry> LoadedContext::gestureBindings() {
    return slot<GatedGestureBindingRegistry>(gestureBindings_, weak_from_this());
}
std::shared_ptr<BarSurfaceBindingRegistry> LoadedContext::barSurfaceBindings() {
    return slot<GatedBarSurfaceBindingRegistry>(barSurfaceBindings_, weak_from_this());
}

// Looks the service up in the host and, if it gates per extension, hands out a proxy made for this
// manifest instead. Each call for such a service asks for a new proxy and keeps that proxy's gate
// too.
std::shared_ptr<HostService> LoadedContext::service(const std::string& key) {
    platform::assertMainThread("LoadedContext.service");
    auto found = host_->services().service(key);
    auto gating = std::dynamic_pointer_cast<PerExtensionGating>(found);
    // Covers two cases: a service without gating is returned as it is, and an unknown key whose
    // lookup gave null stays null, as the cast of a null pointer is null.
    if (!gating) {
        return found;
    }
    GatedServiceProxy proxy = gating->gatedProxy(manifest_);
    if (proxy.gate) {
        // Kept so that isViolated can ask it later; the proxy itself goes to the extension, and
        // the context holds on to the gate alone.
        serviceGates_.push_back(proxy.gate);
    }
    if (proxy.registrations) {
        // On a closed context this withdraws the proxy at once.
        rollback_->append(std::move(proxy.registrations));
    }
    return proxy.service;
}

// The hard path for contributions given as one value: the kind comes from the contribution, must
// be declared, and decides which host registry receives it. A closed context answers with an inert
// token.
std::shared_ptr<platform::Disposable> LoadedContext::contribute(const Contribution& contribution) {
    auto self = LoadedContextAccess::admitting(weak_from_this());
    if (!self) {
        return LoadedContextAccess::inert();
    }
    requireDeclared(contribution.kind());
    // One overload for each case. As a local type of a member function it may use the context's
    // private members directly.
    struct Register {
        LoadedContext& context;

        std::shared_ptr<platform::Disposable>
        operator()(const Contribution::ItemDecorationCase& item) const {
            const std::string decorationID = item.decoration->id();
            // Declaring the kind is not enough: the decoration's identifier must also carry this
            // extension's prefix, and this is tested before the host sees it.
            if (!hasIdentifierPrefix(decorationID, context.manifest_.id)) {
                throw ExtensionError::decorationIDPrefixViolation(decorationID);
            }
            return context.host_->resolution().decorations().registerDecoration(item.decoration);
        }
        std::shared_ptr<platform::Disposable> operator()(const Contribution::MenuCase& menu) const {
            return context.host_->resolution().menus().registerContribution(menu.contribution);
        }
        std::shared_ptr<platform::Disposable>
        operator()(const Contribution::BadgeKindCase& badge) const {
            // Stricter than the prefix rule: the descriptor must name exactly this extension as
            // its owner.
            if (badge.descriptor.extensionID != context.manifest_.id) {
                throw ExtensionError::badgeKindOwnerViolation(badge.descriptor.kind);
            }
            return context.host_->badgeKinds().registerKind(badge.descriptor);
        }
    };
    // A throw from an overload passes straight through here, before record is reached, so only
    // completed registrations are withdrawn later.
    return record(contribution.visit(Register{*this}));
}

// Registers nothing, so there is no declaration to check and no token to record; it works on a
// closed context too.
void LoadedContext::invalidateDecoration(const std::string& decorationID) {
    platform::assertMainThread("LoadedContext.invalidateDecoration");
    host_->resolution().invalidateDecoration(decorationID);
}

// Read by the loader after the activate call has returned. It joins both kinds of soft violation:
// those marked by this context's registries, and those noticed by the gates of service proxies.
bool LoadedContext::isViolated() const {
    platform::assertMainThread("LoadedContext.isViolated");
    if (directGateViolated_) {
        return true;
    }
    // The gates are asked afresh on each call, so a proxy misused after it was handed out still
    // counts.
    return std::ranges::any_of(serviceGates_,
                               [](const auto& gate) { return gate && gate->gateViolated(); });
}

// An empty list declares nothing, so every gated registration is then refused.
bool LoadedContext::declares(ContributionKind kind) const {
    return std::ranges::find(manifest_.contributes, kind) != manifest_.contributes.end();
}

void LoadedContext::requireDeclared(ContributionKind kind) const {
    if (!declares(kind)) {
        throw ExtensionError::undeclaredContribution(kind);
    }
}

bool LoadedContext::admitSoft(ContributionKind kind) {
    if (declares(kind)) {
        return true;
    }
    // Left set after the refusal, so that one undeclared registration still counts when the later
    // ones are all declared.
    directGateViolated_ = true;
    return false;
}

std::shared_ptr<platform::Disposable>
LoadedContext::record(std::shared_ptr<platform::Disposable> token) {
    // The rollback and the caller share one token: the extension may dispose of it early, and the
    // record still holds it when the activation ends.
    rollback_->append(token);
    return token;
}

} // namespace vorlane
