// The look a kept launcher wears while its application is not running.
#include "Sources/Applications/KeptLauncherLook.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Sources/Applications/KeptApplications.h"

#include <utility>

namespace vorlane::KeptApplications {

namespace {

// A look the user chose for the item under one of the windows' sources, with that source.
struct WindowsLook {
    std::string source;
    RenderOverride look;
};

std::optional<WindowsLook> windowsLook(const RenderOverrideStore& looks,
                                       const ItemIdentity& identity, const ContextKey& context) {
    for (const auto* windows : {&builtin::windowSource, &builtin::groupingSource}) {
        if (auto look = looks.render(*windows, identity, context)) {
            return WindowsLook{*windows, std::move(*look)};
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> windowsLookSource(const RenderOverrideStore& looks,
                                             const ItemIdentity& identity,
                                             const ContextKey& context) {
    auto found = windowsLook(looks, identity, context);
    return found ? std::optional<std::string>(std::move(found->source)) : std::nullopt;
}

std::optional<RenderOverride> userLook(const RenderOverrideStore& looks, std::string_view sourceID,
                                       const ItemIdentity& identity, const ContextKey& context) {
    if (auto own = looks.render(sourceID, identity, context)) {
        return own;
    }
    if (sourceID != builtin::launcherSource || !pinnedBundleID(identity)) {
        return std::nullopt;
    }
    auto windows = windowsLook(looks, identity, context);
    return windows ? std::optional<RenderOverride>(std::move(windows->look)) : std::nullopt;
}

std::optional<RenderOverride> memberLook(const RenderOverrideStore& looks,
                                         const ItemIdentity& identity, const ContextKey& context) {
    auto found = windowsLook(looks, identity, context);
    return found ? std::optional<RenderOverride>(std::move(found->look)) : std::nullopt;
}

std::string memberLookSource(const RenderOverrideStore& looks, const ItemIdentity& identity,
                             const ContextKey& context) {
    return windowsLookSource(looks, identity, context).value_or(builtin::groupingSource);
}

} // namespace vorlane::KeptApplications
