// The look a kept launcher wears while its application is not running.
#include "Sources/Applications/KeptLauncherLook.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Applications/KeptApplications.h"

namespace vorlane::KeptApplications {

std::optional<RenderOverride> userLook(const RenderOverrideStore& looks, std::string_view sourceID,
                                       const ItemIdentity& identity, const ContextKey& context) {
    if (auto own = looks.render(sourceID, identity, context)) {
        return own;
    }
    if (sourceID != builtin::launcherSource || !pinnedBundleID(identity)) {
        return std::nullopt;
    }
    for (const auto* windows : {&builtin::windowSource, &builtin::groupingSource}) {
        if (auto copy = looks.render(*windows, identity, context)) {
            return copy;
        }
    }
    return std::nullopt;
}

std::string memberLookSource(const RenderOverrideStore& looks, const ItemIdentity& identity,
                             const ContextKey& context) {
    if (looks.render(builtin::windowSource, identity, context)) {
        return builtin::windowSource;
    }
    return builtin::groupingSource;
}

} // namespace vorlane::KeptApplications
