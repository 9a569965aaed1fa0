// What the built-in decorations share: the manifest of a decoration extension, a badge as they
// fill it, the colours they draw with, and the activation of a badge-producing extension
// (the service it reads, then decoration, badge kind and settings page).
#pragma once

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Contributions/ContributionKind.h"
#include "Engine/Contributions/ItemDecoration.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Engine/Extensions/ExtensionManifest.h"
#include "Engine/Extensions/HostService.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableColor.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

namespace DecorationColors {

// The notification count.
inline constexpr CodableColor notificationRed{1.0, 0.231, 0.188, 1.0};
// The launching mark, the window count and the tower full-screen badge.
inline constexpr CodableColor accentBlue{0.0, 0.478, 1.0, 1.0};
// A browser profile without a colour of its own.
inline constexpr CodableColor profileGrey{0.45, 0.45, 0.47, 1.0};
// The unresponsive mark.
inline constexpr CodableColor unresponsiveGrey{0.56, 0.56, 0.58, 1.0};
// The band behind a Space group drawn as an overlapping stack.
inline constexpr CodableColor spaceBand{1.0, 1.0, 1.0, 0.06};

} // namespace DecorationColors

// Version 1.0.0 for host 1.0.0, may be disabled, English title = the name, no icons.
ExtensionManifest decorationManifest(std::string id, std::string name, std::string summary,
                                     std::vector<ContributionKind> contributes);

// A badge whose corner may fall back to another one.
CodableBadge decorationBadge(BadgeCorner corner, std::string kind, CodableBadge::Value value,
                             BadgeLookDeclaration looks);

// The attributes with `badge` appended after the badges already there.
RenderAttributes appendingBadge(const RenderAttributes& attributes, CodableBadge badge);

// Contributes the decoration, declares the kind and registers the page "<extension>.settings"
// titled by the extension's name with exactly the kind's producer sections. A refusal of the
// context ends the sequence and propagates; the tokens are not kept, the loader withdraws what the
// context recorded.
void contributeBadgeDecoration(ExtensionContext& context, const ExtensionManifest& manifest,
                               std::shared_ptr<ItemDecoration> decoration,
                               const BadgeKindDescriptor& descriptor);

// The service published under `key` as a Service; throws Error::missingService() when nothing is
// published there or it is no Service.
template <class Service, class Error>
std::shared_ptr<Service> requireDecorationService(ExtensionContext& context, std::string_view key) {
    auto service = hostServiceAs<Service>(context.service(std::string(key)));
    if (!service) {
        throw Error::missingService();
    }
    return service;
}

// The badge kind a decoration type declares through its statics (kind, label, looks, tint and,
// unless given, visibility), produced by the extension `extensionID`.
template <class Decoration>
BadgeKindDescriptor badgeKindDescriptor(const std::string& extensionID,
                                        BadgeVisibilityDeclaration visibility) {
    return BadgeKindDescriptor{std::string(Decoration::badgeKind),  extensionID,
                               std::string(Decoration::badgeLabel), Decoration::declaredLooks(),
                               Decoration::defaultTint(),           std::move(visibility)};
}

template <class Decoration>
BadgeKindDescriptor badgeKindDescriptor(const std::string& extensionID) {
    return badgeKindDescriptor<Decoration>(extensionID, Decoration::visibility());
}

// "<extension>.decoration" and "<extension>.settings".
std::string decorationID(const std::string& extensionID);
std::string settingsPageID(const std::string& extensionID);

} // namespace vorlane
