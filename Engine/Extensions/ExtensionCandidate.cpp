// The record of an extension offered for loading.
#include "Engine/Extensions/ExtensionCandidate.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// Moves every argument into its member and then refuses an empty make, so a constructed candidate
// starts out with a callable builder.
ExtensionCandidate::ExtensionCandidate(ExtensionManifest manifest_, Make make_,
                                       std::optional<std::filesystem::path> imageURL_,
                                       std::optional<std::string> imageDigest_)
    : manifest(std::move(manifest_)), make(std::move(make_)), imageURL(std::move(imageURL_)),
      imageDigest(std::move(imageDigest_)) {
    // Tests the member, since make_ has been moved from; the message reads manifest.id for the
    // same reason.
    if (!make) {
        throw std::invalid_argument("ExtensionCandidate: no way to build extension \"" +
                                    manifest.id + "\"");
    }
}

} // namespace vorlane
