// The extension that registers the status item source over the "status-items" host service.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

struct StatusItemSourceActivationTag {};
using StatusItemSourceActivationError = MissingServiceError<StatusItemSourceActivationTag>;

class StatusItemSourceExtension final : public Extension {
public:
    StatusItemSourceExtension(std::string id, std::string sourceID);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "status-items" (missing or mistyped: StatusItemSourceActivationError), then
    // registers the source; a registry error propagates.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }
    // "primary".
    static std::vector<std::string> sectionTargets();

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
};

} // namespace vorlane
