// The runner's context and its eleven registries: what they keep, drop and refuse.
#include "Hosting/RunnerLink/RunnerContext.h"

#include "Engine/Contributions/ExtensionError.h"
#include "Hosting/RunnerLink/ProxiedHostService.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

// The registries reach the context's gates and lists through here.
struct RunnerContextAccess {
    using Token = std::shared_ptr<platform::Disposable>;
    using Weak = std::weak_ptr<RunnerContext>;

    // The token is made without the context or the registered object, so releasing it undoes
    // nothing: a captured source stays captured.
    static Token inert() { return std::make_shared<InertRunnerDisposable>(); }

    // The context owns its registries, so they point back weakly to avoid a cycle. An extension
    // may keep a registry longer than the context; the lock then gives null and the callers skip
    // their work. The registration methods all come through here, which is where their main-thread
    // check happens.
    static std::shared_ptr<RunnerContext> reach(const Weak& weak) {
        platform::assertMainThread("RunnerContext.register");
        return weak.lock();
    }

    // Throws for an undeclared kind but does not record it as refused. With the context gone there
    // is no manifest to ask, and the call passes.
    static void require(const Weak& weak, ContributionKind kind) {
        if (auto context = reach(weak)) {
            context->requireDeclared(kind);
        }
    }

    // The lenient counterpart of require: an undeclared kind is recorded, and the extension still
    // gets a token and no exception.
    static Token note(const Weak& weak, ContributionKind kind) {
        if (auto context = reach(weak)) {
            context->noteUndeclared(kind);
        }
        return inert();
    }

    // Refuses whatever the manifest says, since the manifest is not consulted. The caller gets a
    // token and cannot tell from it that nothing was registered.
    static Token refuse(const Weak& weak, ContributionKind kind) {
        if (auto context = reach(weak)) {
            context->refuse(kind);
        }
        return inert();
    }

    // The refusal is recorded, and the extension hears that the registration did not happen.
    [[noreturn]] static void refuseAndThrow(const Weak& weak, ContributionKind kind) {
        (void)refuse(weak, kind);
        // Thrown outside the context check, so the extension hears of it even when the context is
        // gone and nothing could be recorded.
        throw ExtensionError::undeclaredContribution(kind);
    }

    static void capture(const Weak& weak, std::shared_ptr<ItemSource> source) {
        if (auto context = reach(weak)) {
            context->capturedSources_.push_back(std::move(source));
        }
    }
};

namespace {

using Access = RunnerContextAccess;
using Token = Access::Token;
using Weak = Access::Weak;

// The one registry here that keeps what it is given; the sources collect in the context in the
// order they were registered.
class CapturingSourceRegistry final : public SourceRegistration {
public:
    explicit CapturingSourceRegistry(Weak context) : context_(std::move(context)) {}

    Token registerSource(std::shared_ptr<ItemSource> source) override {
        // The declaration is checked before the pointer, so a null source of an undeclared kind
        // fails with ExtensionError and not with invalid_argument.
        Access::require(context_, ContributionKind::itemSource);
        if (!source) {
            throw std::invalid_argument("RunnerContext.sources: the source is null");
        }
        Access::capture(context_, std::move(source));
        return Access::inert();
    }

    // The runner polls when the bar asks; it has nothing to mark.
    void signal(const std::string&) override {}

private:
    Weak context_;
};

// Refuses by throwing, like the view factory and host service registries, so an extension that
// needs the contribution does not carry on as if it had it.
class RefusingLayoutRegistry final : public LayoutRegistry {
public:
    explicit RefusingLayoutRegistry(Weak context) : context_(std::move(context)) {}

    Token registerLayoutManager(std::shared_ptr<LayoutManager>) override {
        Access::refuseAndThrow(context_, ContributionKind::layoutManager);
    }

private:
    Weak context_;
};

class CapturingCommandRegistry final : public CommandRegistry {
public:
    explicit CapturingCommandRegistry(Weak context) : context_(std::move(context)) {}

    // No key combination reaches a runner, so the action is dropped.
    Token registerCommand(std::string, CommandAction) override {
        Access::require(context_, ContributionKind::command);
        return Access::inert();
    }
    // Same gate as the shorter overload: an undeclared command throws, a declared one is accepted
    // and forgotten.
    Token registerCommand(std::string, std::string, std::string, CommandAction) override {
        Access::require(context_, ContributionKind::command);
        return Access::inert();
    }
    // Empty even after successful registrations, because registerCommand stores nothing.
    std::vector<DeclaredCommand> declaredCommands() const override { return {}; }

private:
    Weak context_;
};

class RefusingViewFactoryRegistry final : public ViewFactoryRegistry {
public:
    explicit RefusingViewFactoryRegistry(Weak context) : context_(std::move(context)) {}

    Token registerFactory(std::string, std::shared_ptr<ItemViewFactory>) override {
        Access::refuseAndThrow(context_, ContributionKind::viewFactory);
    }

private:
    Weak context_;
};

class RefusingHostServiceRegistry final : public HostServiceRegistry {
public:
    explicit RefusingHostServiceRegistry(Weak context) : context_(std::move(context)) {}

    Token registerService(std::shared_ptr<HostService>, const std::string&) override {
        Access::refuseAndThrow(context_, ContributionKind::hostService);
    }

private:
    Weak context_;
};

// Refuses softly, like the chrome registry: the refusal is recorded in the context, but
// registerStrategy returns normally and the extension goes on running.
class RefusingExpansionRegistry final : public ExpansionRegistry {
public:
    explicit RefusingExpansionRegistry(Weak context) : context_(std::move(context)) {}

    Token registerStrategy(std::shared_ptr<ExpansionStrategy>) override {
        return Access::refuse(context_, ContributionKind::expansionStrategy);
    }
    // No strategy is ever kept, so there is none to be active.
    std::shared_ptr<ExpansionStrategy> active() const override { return nullptr; }

private:
    Weak context_;
};

class RefusingChromeRegistry final : public ChromeRegistry {
public:
    explicit RefusingChromeRegistry(Weak context) : context_(std::move(context)) {}

    Token registerStrategy(std::shared_ptr<ChromeStrategy>) override {
        return Access::refuse(context_, ContributionKind::chromeStrategy);
    }
    std::shared_ptr<ChromeStrategy> active() const override { return nullptr; }

private:
    Weak context_;
};

// The settings window lives in the bar's process; a runner's page has nowhere to show.
class CapturingSettingsPaneRegistrar final : public SettingsPaneRegistrar {
public:
    explicit CapturingSettingsPaneRegistrar(Weak context) : context_(std::move(context)) {}

    // reach is called only for its main-thread check. Pages need no declaration here and leave no
    // trace in the context.
    Token registerPage(SettingsPage) override {
        (void)Access::reach(context_);
        return Access::inert();
    }

private:
    Weak context_;
};

// The three binding lists: accepted and dropped when declared, noted as refused when not.
template <class Registry, class Binding, ContributionKind Kind>
class CapturingBindingRegistry final : public Registry {
public:
    explicit CapturingBindingRegistry(Weak context) : context_(std::move(context)) {}

    // Kind selects the manifest entry to look for. If the manifest lists only inputBinding,
    // registering gesture bindings returns a token and records gestureBinding as refused. The list
    // itself is not looked at, so an empty one counts too.
    Token registerBindings(std::vector<Binding>) override { return Access::note(context_, Kind); }

private:
    Weak context_;
};

using CapturingInputBindingRegistry =
    CapturingBindingRegistry<InputBindingRegistry, InputBinding, ContributionKind::inputBinding>;
using CapturingGestureBindingRegistry =
    CapturingBindingRegistry<GestureBindingRegistry, GestureBinding,
                             ContributionKind::gestureBinding>;
using CapturingBarSurfaceBindingRegistry =
    CapturingBindingRegistry<BarSurfaceBindingRegistry, BarSurfaceBinding,
                             ContributionKind::barSurfaceBinding>;

// The slot's registry, made over the context on first access.
template <class Made, class Slot>
std::shared_ptr<Slot> slot(std::shared_ptr<Slot>& held, const Weak& context) {
    // Creation is not locked; the main-thread rule is what keeps two callers from both finding the
    // slot empty. Later calls return the same registry.
    platform::assertMainThread("RunnerContext.registry");
    if (!held) {
        held = std::make_shared<Made>(context);
    }
    return held;
}

} // namespace

std::shared_ptr<RunnerContext>
RunnerContext::create(ExtensionManifest manifest,
                      std::shared_ptr<HostServiceTransport> hostServiceTransport,
                      std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport) {
    // The context must be owned by a shared_ptr before a registry is requested: otherwise
    // weak_from_this gives an empty pointer, and the registries would behave as if the context
    // were gone.
    return std::shared_ptr<RunnerContext>(new RunnerContext(std::move(manifest),
                                                            std::move(hostServiceTransport),
                                                            std::move(decorationRefreshTransport)));
}

// Either transport may be null. Neither is checked here, so each use tests its own.
RunnerContext::RunnerContext(ExtensionManifest manifest,
                             std::shared_ptr<HostServiceTransport> hostServiceTransport,
                             std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport)
    : manifest_(std::move(manifest)), hostServiceTransport_(std::move(hostServiceTransport)),
      decorationRefreshTransport_(std::move(decorationRefreshTransport)) {}

// The accessors from here to barSurfaceBindings differ only in the slot and the registry type, and
// that type decides whether a registration is kept, dropped or refused.
std::shared_ptr<SourceRegistration> RunnerContext::sources() {
    return slot<CapturingSourceRegistry>(sources_, weak_from_this());
}

std::shared_ptr<LayoutRegistry> RunnerContext::layout() {
    return slot<RefusingLayoutRegistry>(layout_, weak_from_this());
}

std::shared_ptr<CommandRegistry> RunnerContext::commands() {
    return slot<CapturingCommandRegistry>(commands_, weak_from_this());
}

std::shared_ptr<ViewFactoryRegistry> RunnerContext::viewFactories() {
    return slot<RefusingViewFactoryRegistry>(viewFactories_, weak_from_this());
}

std::shared_ptr<HostServiceRegistry> RunnerContext::hostServices() {
    return slot<RefusingHostServiceRegistry>(hostServices_, weak_from_this());
}

std::shared_ptr<ExpansionRegistry> RunnerContext::expansion() {
    return slot<RefusingExpansionRegistry>(expansion_, weak_from_this());
}

std::shared_ptr<ChromeRegistry> RunnerContext::chrome() {
    return slot<RefusingChromeRegistry>(chrome_, weak_from_this());
}

std::shared_ptr<SettingsPaneRegistrar> RunnerContext::settingsPane() {
    return slot<CapturingSettingsPaneRegistrar>(settingsPane_, weak_from_this());
}

std::shared_ptr<InputBindingRegistry> RunnerContext::inputBindings() {
    return slot<CapturingInputBindingRegistry>(inputBindings_, weak_from_this());
}

std::shared_ptr<GestureBindingRegistry> RunnerContext::gestureBindings() {
    return slot<CapturingGestureBindingRegistry>(gestureBindings_, weak_from_this());
}

std::shared_ptr<BarSurfaceBindingRegistry> RunnerContext::barSurfaceBindings() {
    return slot<CapturingBarSurfaceBindingRegistry>(barSurfaceBindings_, weak_from_this());
}

// Null means only that there is no transport. The key is not checked against the host, so an
// unknown one still gives a proxy, and its calls come back absent. Each call makes a new proxy,
// which shares the transport and may outlive the context.
std::shared_ptr<HostService> RunnerContext::service(const std::string& key) {
    platform::assertMainThread("RunnerContext.service");
    if (!hostServiceTransport_) {
        return nullptr;
    }
    return std::make_shared<ProxiedHostService>(key, hostServiceTransport_);
}

std::shared_ptr<platform::Disposable> RunnerContext::contribute(const Contribution& contribution) {
    platform::assertMainThread("RunnerContext.contribute");
    // Comes first so that an undeclared contribution throws before anything is captured.
    requireDeclared(contribution.kind());
    // Only item decorations are kept. Another declared kind is accepted, dropped and answered with
    // the same sort of token.
    if (const auto* decoration = contribution.as<Contribution::ItemDecorationCase>()) {
        capturedDecorations_.push_back(decoration->decoration);
    }
    return RunnerContextAccess::inert();
}

void RunnerContext::invalidateDecoration(const std::string& decorationID) {
    platform::assertMainThread("RunnerContext.invalidateDecoration");
    // Without a transport the request is dropped silently. The identifier is passed on without
    // comparing it with the captured decorations.
    if (decorationRefreshTransport_) {
        decorationRefreshTransport_->refreshDecoration(decorationID);
    }
}

// A linear search of the manifest's list: repeated entries make no difference, and an empty list
// declares nothing.
bool RunnerContext::declares(ContributionKind kind) const {
    return std::find(manifest_.contributes.begin(), manifest_.contributes.end(), kind) !=
           manifest_.contributes.end();
}

void RunnerContext::requireDeclared(ContributionKind kind) const {
    if (!declares(kind)) {
        throw ExtensionError::undeclaredContribution(kind);
    }
}

void RunnerContext::noteUndeclared(ContributionKind kind) {
    if (!declares(kind)) {
        refuse(kind);
    }
}

void RunnerContext::refuse(ContributionKind kind) {
    // The first refusal wins. If a layout manager is refused and then a chrome strategy, the text
    // stays that of layoutManager.
    if (!refusedContribution_) {
        refusedContribution_ = toString(kind);
    }
}

} // namespace vorlane
