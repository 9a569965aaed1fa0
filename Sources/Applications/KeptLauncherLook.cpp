// The look a kept launcher wears while its application is not running.
#include "Sources/Applications/KeptLauncherLook.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Applications/KeptApplications.h"

namespace vorlane::KeptApplications {

std::optional<std::string> windowsLookSource(const RenderOverrideStore& looks,
                                             const ItemIdentity& identity,
                                             const ContextKey& context) {
    for (const auto* windows : {&builtin::windowSource, &builtin::groupingSource}) {
        if (looks.render(*windows, identity, context)) {
            return *windows;
        }
    }
    return std::nullopt;
}

std::optional<RenderOverride> userLook(const RenderOverrideStore& looks, std::string_view sourceID,
                                       const ItemIdentity& identity, const ContextKey& context) {
    if (auto own = looks.render(sourceID, identity, context)) {
        return own;
    }
    if (sourceID != builtin::launcherSource || !pinnedBundleID(identity)) {
        return std::nullopt;
    }
    const auto windows = windowsLookSource(looks, identity, context);
    return windows ? looks.render(*windows, identity, context) : std::nullopt;
}

std::string memberLookSource(const RenderOverrideStore& looks, const ItemIdentity& identity,
                             const ContextKey& context) {
    return windowsLookSource(looks, identity, context).value_or(builtin::groupingSource);
}

} // namespace vorlane::KeptApplications
