// The built-in extension that puts the current Space's windows on the bar: a window source under
// a composition producer that lays the user's groups over it, polled again on every Space change,
// with the window close bindings.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Each activation builds a fresh chain through the context it is given; the
// host's deactivation withdraws what that context registered. The Space-change subscription
// belongs to the extension object, so the host keeps the object for as long as it is loaded.
class WindowSourceExtension final : public Extension {
public:
    // `sourceID` names the registered producer; the window source inside it is `sourceID` +
    // ".inner".
    WindowSourceExtension(std::string id, std::string sourceID);
    // Ends the Space-change subscription of the last activation.
    ~WindowSourceExtension() override;
    WindowSourceExtension(const WindowSourceExtension&) = delete;
    WindowSourceExtension& operator=(const WindowSourceExtension&) = delete;

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "windows", "spaces", "apps", "existence-oracle" and "user-group-store" in that
    // order; the first missing or mistyped one fails with WindowSourceActivationError before
    // anything changes. Then resets the oracle's counters, registers the producer over the inner
    // window source (a refusal propagates and ends the activation), replaces the Space-change
    // subscription by one that signals the producer, and registers the close bindings.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    bool hasSpaceChangeSubscription() const { return spaceChangeSubscription_ != nullptr; }

    // The section the chain's items go to: "primary".
    static std::vector<std::string> sectionTargets();

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::shared_ptr<platform::Disposable> spaceChangeSubscription_;
};

} // namespace vorlane
