// The context an extension running in the host process activates in: each registry admits only
// the contribution kinds the manifest declares, forwards to the host's registries, and keeps every
// token in the activation's rollback.
#pragma once

#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/ExtensionHostRegistries.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/ServiceGateReading.h"
#include "Engine/Loading/Rollback.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Two kinds of gate guard the registries. Item sources, layout managers,
// commands, view factories, host services and contributions are hard-gated: an undeclared kind
// throws ExtensionError::undeclaredContribution. Expansion and chrome strategies, settings pages
// and the three binding lists are soft-gated: an undeclared kind registers nothing, returns a
// token that does nothing (not kept) and marks the context violated, which the loader reads
// once activation returns.
//
// Once its rollback has run (the activation failed, was replaced or was disabled) the context
// is closed: every registration, whatever its kind, returns a token that does nothing, registers
// nothing and throws nothing, and a service proxy looked up through it is withdrawn at once.
// The registries it hands out refer to it weakly; once it is gone they register nothing either.
class LoadedContext final : public ExtensionContext,
                            public std::enable_shared_from_this<LoadedContext> {
public:
    // Throws std::invalid_argument for a null host or rollback.
    static std::shared_ptr<LoadedContext> create(ExtensionManifest manifest,
                                                 std::shared_ptr<ExtensionHostRegistries> host,
                                                 std::shared_ptr<Rollback> rollback);

    LoadedContext(const LoadedContext&) = delete;
    LoadedContext& operator=(const LoadedContext&) = delete;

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

    // Not gated. A service that gives each extension its own proxy is asked for this manifest's
    // proxy; its gate is recorded and its registrations join the rollback.
    std::shared_ptr<HostService> service(const std::string& key) override;
    // Hard-gated on the contribution's kind. A decoration identifier must begin with the
    // extension's identifier and "." (decorationIDPrefixViolation); a badge kind must name this
    // extension as its owner (badgeKindOwnerViolation with the kind).
    std::shared_ptr<platform::Disposable> contribute(const Contribution& contribution) override;
    // Not gated.
    void invalidateDecoration(const std::string& decorationID) override;

    const ExtensionManifest& manifest() const { return manifest_; }
    const std::shared_ptr<ExtensionHostRegistries>& host() const { return host_; }
    const std::shared_ptr<Rollback>& rollback() const { return rollback_; }
    // Set when a soft-gated registry refused an undeclared kind; never cleared.
    bool directGateViolated() const { return directGateViolated_; }
    // The gates of the service proxies handed out, in the order they were handed out.
    const std::vector<std::shared_ptr<ServiceGateReading>>& serviceGates() const {
        return serviceGates_;
    }
    // The direct gate, then each service gate in order, stopping at the first violated one.
    bool isViolated() const;
    // False once the rollback has run.
    bool isOpen() const { return rollback_->isOpen(); }

private:
    friend struct LoadedContextAccess;

    LoadedContext(ExtensionManifest manifest, std::shared_ptr<ExtensionHostRegistries> host,
                  std::shared_ptr<Rollback> rollback);

    bool declares(ContributionKind kind) const;
    // Throws undeclaredContribution unless the manifest declares the kind.
    void requireDeclared(ContributionKind kind) const;
    // Whether the kind is declared; marks the context violated when it is not.
    bool admitSoft(ContributionKind kind);
    // Appends the token to the rollback and hands it back.
    std::shared_ptr<platform::Disposable> record(std::shared_ptr<platform::Disposable> token);

    ExtensionManifest manifest_;
    std::shared_ptr<ExtensionHostRegistries> host_;
    std::shared_ptr<Rollback> rollback_;
    bool directGateViolated_ = false;
    std::vector<std::shared_ptr<ServiceGateReading>> serviceGates_;

    // Made on first read, then kept.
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
