// An extension offered for loading: its manifest, how to build it, and its code image if it has
// one.
#pragma once

#include "Engine/Extensions/ExtensionManifest.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class Extension;

struct ExtensionCandidate {
    // Builds the extension object. It is called on the main thread, and only when the loader
    // activates the extension; the candidate itself may be handed between threads.
    using Make = std::function<std::shared_ptr<Extension>()>;

    // Throws std::invalid_argument when `make` is empty: a candidate that cannot be built could
    // only fail later, far from where it was made.
    ExtensionCandidate(ExtensionManifest manifest, Make make,
                       std::optional<std::filesystem::path> imageURL,
                       std::optional<std::string> imageDigest);

    ExtensionManifest manifest;
    Make make;
    // Absent for extensions built into the host.
    std::optional<std::filesystem::path> imageURL;
    // The digest of the image, compared with the one consent was given for.
    std::optional<std::string> imageDigest;
};

} // namespace vorlane
