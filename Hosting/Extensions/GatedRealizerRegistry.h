// One extension's view of a registry of realizers: it registers realizers only for an extension
// whose manifest declares the registry's contribution kind, and only while the extension's
// activation lasts. Reading is never gated.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Extensions/ServiceGateReading.h"
#include "Hosting/Extensions/ProxyRegistrations.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane {

// A proxy's name as a template argument: GatedRealizerRegistry<..., "GatedBarMaterialRegistry">.
template <std::size_t N> struct GatedRegistryName {
    constexpr GatedRegistryName(const char (&name)[N]) { std::copy_n(name, N, text); }
    char text[N];
};

// Registry is the interface proxied; it names what it registers as Registry::Realizer. A manifest
// must declare `kind` for registrations to pass, and `name` names the proxy in main-thread checks
// and errors.
//
// Main thread only. As a Disposable it is the activation's hold on what it registered here:
// dispose() closes the proxy and then withdraws every registration made through it, newest
// first. The activation's context keeps it with its other tokens, so a rollback or a
// deactivation ends these registrations too.
//
// A registry interface with more reading members than registerRealizer, realizer and
// isRealizable gets a subclass that forwards them to target().
template <class Registry, ContributionKind kind, GatedRegistryName name>
class GatedRealizerRegistry : public Registry,
                              public ServiceGateReading,
                              public HostService,
                              public platform::Disposable {
public:
    using Realizer = typename Registry::Realizer;

    // Throws std::invalid_argument for a null registry.
    GatedRealizerRegistry(ExtensionManifest manifest, std::shared_ptr<Registry> target)
        : manifest_(std::move(manifest)), target_(std::move(target)),
          declared_(std::ranges::find(manifest_.contributes, kind) != manifest_.contributes.end()),
          registrations_(ProxyRegistrations::create()) {
        if (!target_) {
            throw std::invalid_argument(std::string(name.text) + ": null registry");
        }
    }

    // Forwards to the registry when the manifest declares the kind and the proxy is open,
    // keeping the token. Otherwise registers nothing, marks the gate violated and returns a
    // token that does nothing.
    std::shared_ptr<platform::Disposable>
    registerRealizer(std::shared_ptr<Realizer> realizer) override {
        static const std::string where = std::string(name.text) + ".registerRealizer";
        platform::assertMainThread(where.c_str());
        if (!declared_ || !registrations_->isOpen()) {
            registrations_->markViolated();
            return std::make_shared<platform::NullDisposable>();
        }
        return registrations_->keep(target_->registerRealizer(std::move(realizer)));
    }

    std::shared_ptr<Realizer> realizer(const std::string& key) const override {
        return target_->realizer(key);
    }
    bool isRealizable(const std::string& key) const override { return target_->isRealizable(key); }

    bool gateViolated() const override {
        static const std::string where = std::string(name.text) + ".gateViolated";
        platform::assertMainThread(where.c_str());
        return registrations_->violated();
    }

    // Withdraws every registration made through this proxy, newest first; the proxy stays open.
    void disposeAll() { registrations_->disposeAll(); }
    // Refuses every later registration (as a gate violation); what is registered stays.
    void close() {
        static const std::string where = std::string(name.text) + ".close";
        platform::assertMainThread(where.c_str());
        registrations_->close();
    }
    bool isOpen() const { return registrations_->isOpen(); }
    // close(), then disposeAll().
    void dispose() override {
        close();
        disposeAll();
    }

    const ExtensionManifest& manifest() const { return manifest_; }

protected:
    const Registry& target() const { return *target_; }

private:
    ExtensionManifest manifest_;
    std::shared_ptr<Registry> target_;
    bool declared_;
    std::shared_ptr<ProxyRegistrations> registrations_;
};

} // namespace vorlane
