// Which version of an extension the running build can provide, as the preset import asks it
// when it checks a lockfile against this build.
#pragma once

#include "Engine/Model/SemanticVersion.h"

#include <optional>
#include <string>

namespace vorlane {

class VersionPalette {
public:
    virtual ~VersionPalette() = default;

    // The version at which this build provides the extension, or nullopt when it cannot.
    virtual std::optional<SemanticVersion>
    obtainedVersion(const std::string& extensionID) const = 0;
};

// Answers one version for every identifier and never "cannot provide".
struct UniformVersionPalette final : VersionPalette {
    SemanticVersion version;

    explicit UniformVersionPalette(SemanticVersion version) : version(version) {}

    std::optional<SemanticVersion> obtainedVersion(const std::string&) const override {
        return version;
    }
};

} // namespace vorlane
