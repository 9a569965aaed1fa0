// The manifest every built-in strategy extension declares: version 1.0.0 for a 1.0.0 host, the
// user may switch it off, one English "title" string and no icons.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"

#include <string>
#include <vector>

namespace vorlane {

// `title` is both the manifest's name and its English "title" string.
ExtensionManifest builtInManifest(std::string id, std::string title, std::string summary,
                                  std::vector<ContributionKind> contributes);

} // namespace vorlane
