// The built-in extensions and lockfile resolution against them.
#include "Hosting/Stores/BundledPalette.h"

namespace vorlane {

// The set is a function-local static, so it is built on the first call, with C++ making that
// thread-safe, and the returned reference stays good until the process exits. Identifiers listed
// by the shipped presets' lockfiles must appear here, or resolveLockfile reports those presets as
// unresolvable.
const std::set<std::string>& BundledPalette::bundledIDs() {
    static const std::set<std::string> ids{
        "app.vorlane.windows",
        "app.vorlane.grouping",
        "app.vorlane.hovertower",
        "app.vorlane.chrome",
        "app.vorlane.materials",
        "app.vorlane.trash",
        "app.vorlane.layout.flex",
        "app.vorlane.compaction",
        "app.vorlane.spaces",
        "app.vorlane.previews",
        "app.vorlane.grouping.settings",
        "app.vorlane.group-membership",
        "app.vorlane.windowsource",
        "app.vorlane.groupingsource",
        "app.vorlane.launchersource",
        "app.vorlane.trashsource",
        "app.vorlane.spacessource",
        "app.vorlane.fullscreen",
        "app.vorlane.focus",
        "app.vorlane.applicationverbs",
        "app.vorlane.shortcuts",
        "app.vorlane.notifications",
        "app.vorlane.windowcount",
        "app.vorlane.browserprofile",
        "app.vorlane.launchingmark",
        "app.vorlane.unresponsivemark",
        "app.vorlane.launchers",
        "app.vorlane.recentapplications",
        "app.vorlane.documents",
        "app.vorlane.folders",
        "app.vorlane.links",
        "app.vorlane.volumes",
    };
    return ids;
}

std::optional<SemanticVersion>
BundledPalette::obtainedVersion(const std::string& extensionID) const {
    // Only a whole identifier matches: "app.vorlane.grouping" and "app.vorlane.grouping.settings"
    // are two separate entries, and having one does not provide the other.
    if (bundledIDs().contains(extensionID)) {
        return bundledVersion;
    }
    return std::nullopt;
}

LockfileResolution resolveLockfile(const Lockfile& lockfile, const BundledPalette& palette) {
    // The first failing entry ends the walk, so with two bad entries only the earlier one is
    // named.
    for (const auto& entry : lockfile.extensions) {
        // Both tests must pass: a built-in identifier listed with another source is still
        // unresolvable.
        if (!entry.source.is<ExtensionSource::Bundled>() ||
            !palette.obtainedVersion(entry.id).has_value()) {
            return LockfileResolution::unresolvable(entry.id);
        }
    }
    return LockfileResolution::resolved();
}

} // namespace vorlane
