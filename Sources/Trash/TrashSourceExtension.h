// The built-in extension that puts the Trash on the bar. The two eject callbacks are the host's;
// the extension hands them to the source unchanged.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

struct TrashActivationTag {};
using TrashActivationError = MissingServiceError<TrashActivationTag>;

class TrashSourceExtension final : public Extension {
public:
    TrashSourceExtension(std::string id, std::string sourceID,
                         std::function<void(const std::string& reason)> onVolumeEjectFailed,
                         std::function<void()> onVolumeEjectSucceeded);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "window-closer", "trash-service" and "volume-ejecter" in that order (the first
    // missing or mistyped one fails with TrashActivationError and nothing is built), then
    // registers the trash source; a registry error propagates.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    // "widgets".
    static std::vector<std::string> sectionTargets();

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::function<void(const std::string&)> onVolumeEjectFailed_;
    std::function<void()> onVolumeEjectSucceeded_;
};

} // namespace vorlane
