// The built-in extension that registers the launching source. It declares no settings.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

struct LaunchingActivationTag {};
using LaunchingActivationError = MissingServiceError<LaunchingActivationTag>;

class LaunchingExtension final : public Extension {
public:
    LaunchingExtension(std::string id, std::string sourceID);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "apps", "membership" and "launching" in that order (the first missing or
    // mistyped one fails with LaunchingActivationError and nothing is registered), then
    // registers the launching source; a registry error propagates.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    // "launchers".
    static std::vector<std::string> sectionTargets();

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
};

} // namespace vorlane
