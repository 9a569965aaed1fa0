// The manifest every built-in source extension declares: version 1.0.0 for both versions, the
// user may switch it off, its name as the one English "title", and no icons.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"

#include <string>
#include <vector>

namespace vorlane {

ExtensionManifest builtInSourceManifest(std::string id, std::string name, std::string summary,
                                        std::vector<ContributionKind> contributes);

} // namespace vorlane
