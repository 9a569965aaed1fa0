// The context an extension hosted by the runner program activates in. It keeps what can be served
// across the runner link (item sources and item decorations), accepts and drops what the bar does
// not need from a runner, and refuses what only the bar's own process could serve. Used by the
// runner core alone.
#pragma once

#include "Engine/Contributions/ContributionKind.h"
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Resolution/ItemSource.h"
#include "Hosting/RunnerLink/HostServiceTransport.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// What every accepted registration in the runner answers: nothing accepted there can be taken
// back, so disposing it does nothing.
class InertRunnerDisposable final : public platform::Disposable {
public:
    void dispose() override {}
};

// Main thread only. Made through create(): its registries refer to it weakly, so an extension that
// keeps a registry past the context registers nothing more through it.
//
// Each registration falls into one of three gates. One that requires a kind (item sources,
// commands, contributions) throws ExtensionError::undeclaredContribution when the manifest lacks
// the kind and stores nothing. One that notes a kind (the three binding lists) records the kind as
// refused when the manifest lacks it and throws nothing. One that refuses a kind (layout managers,
// view factories, host services, expansion and chrome strategies) records the kind as refused
// whatever the manifest says; the first three then throw undeclaredContribution with the kind.
// Only the first refusal is recorded. Settings pages are accepted and dropped.
class RunnerContext final : public ExtensionContext,
                            public std::enable_shared_from_this<RunnerContext> {
public:
    using Sources = std::vector<std::shared_ptr<ItemSource>>;
    using Decorations = std::vector<std::shared_ptr<ItemDecoration>>;

    // Either transport may be null.
    static std::shared_ptr<RunnerContext>
    create(ExtensionManifest manifest, std::shared_ptr<HostServiceTransport> hostServiceTransport,
           std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport);

    RunnerContext(const RunnerContext&) = delete;
    RunnerContext& operator=(const RunnerContext&) = delete;

    // Each made on first access, then the same object.
    std::shared_ptr<SourceRegistration> sources() override;
    std::shared_ptr<LayoutRegistry> layout() override;
    std::shared_ptr<CommandRegistry> commands() override;
    std::shared_ptr<ViewFactoryRegistry> viewFactories() override;
    std::shared_ptr<HostServiceRegistry> hostServices() override;
    std::shared_ptr<ExpansionRegistry> expansion() override;
    std::shared_ptr<ChromeRegistry> chrome() override;
    std::shared_ptr<SettingsPaneRegistrar> settingsPane() override;
    std::shared_ptr<InputBindingRegistry> inputBindings() override;
    std::shared_ptr<GestureBindingRegistry> gestureBindings() override;
    std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings() override;

    // With a host-service transport, a new proxy of the key over it (a ProxiedHostService, which
    // answers ServiceInvoking); without one, null for every key.
    std::shared_ptr<HostService> service(const std::string& key) override;
    // An item decoration requires itemDecoration and is kept; a menu contribution requires menu
    // and a badge kind badgeKind, and neither is kept.
    std::shared_ptr<platform::Disposable> contribute(const Contribution& contribution) override;
    // Forwarded to the decoration-refresh transport; nothing happens without one.
    void invalidateDecoration(const std::string& decorationID) override;

    const ExtensionManifest& manifest() const { return manifest_; }
    // In registration order.
    const Sources& capturedSources() const { return capturedSources_; }
    const Decorations& capturedDecorations() const { return capturedDecorations_; }
    // The raw text of the first refused kind ("layoutManager" and so on), or none.
    const std::optional<std::string>& refusedContribution() const { return refusedContribution_; }

private:
    friend struct RunnerContextAccess;

    RunnerContext(ExtensionManifest manifest,
                  std::shared_ptr<HostServiceTransport> hostServiceTransport,
                  std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport);

    bool declares(ContributionKind kind) const;
    void requireDeclared(ContributionKind kind) const;
    void noteUndeclared(ContributionKind kind);
    void refuse(ContributionKind kind);

    ExtensionManifest manifest_;
    std::shared_ptr<HostServiceTransport> hostServiceTransport_;
    std::shared_ptr<DecorationRefreshTransport> decorationRefreshTransport_;
    Sources capturedSources_;
    Decorations capturedDecorations_;
    std::optional<std::string> refusedContribution_;

    std::shared_ptr<SourceRegistration> sources_;
    std::shared_ptr<LayoutRegistry> layout_;
    std::shared_ptr<CommandRegistry> commands_;
    std::shared_ptr<ViewFactoryRegistry> viewFactories_;
    std::shared_ptr<HostServiceRegistry> hostServices_;
    std::shared_ptr<ExpansionRegistry> expansion_;
    std::shared_ptr<ChromeRegistry> chrome_;
    std::shared_ptr<SettingsPaneRegistrar> settingsPane_;
    std::shared_ptr<InputBindingRegistry> inputBindings_;
    std::shared_ptr<GestureBindingRegistry> gestureBindings_;
    std::shared_ptr<BarSurfaceBindingRegistry> barSurfaceBindings_;
};

} // namespace vorlane
