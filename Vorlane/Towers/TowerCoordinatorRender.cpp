// The first paint of a tower: the children in slot order, sorted, sized for their cells and
// drawn at once with whatever picture is at hand (the last good capture, a blank placeholder or
// the icon), then the live streams and the deferred captures that fill the placeholders.
#include "Vorlane/Towers/TowerCoordinator.h"

#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Rendering/RenderOverrideComposer.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Engine/Resolution/DecorationApplication.h"
#include "Hosting/Capture/WindowCaptureSupport.h"
#include "Hosting/Interaction/PreviewThumbnailLayout.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Files/FolderPresentation.h"
#include "Strategies/Towers/HoverTowerChildSort.h"
#include "Vorlane/Towers/TowerPictures.h"

#include <cmath>
#include <unordered_map>
#include <utility>

namespace vorlane {

namespace {

// Children in slot order; the first member of an id wins.
std::vector<SourceItem> inSlotOrder(const std::vector<SourceItem>& members,
                                    const std::vector<ResolvedSlot>& slots) {
    std::unordered_map<std::string, const SourceItem*> byID;
    for (const auto& member : members) {
        byID.emplace(member.id, &member);
    }
    std::vector<SourceItem> ordered;
    for (const auto& slot : slots) {
        if (const auto found = byID.find(slot.id); found != byID.end()) {
            ordered.push_back(*found->second);
        }
    }
    return ordered;
}

// Each child's window token where it names a window that can be captured.
std::vector<std::optional<std::string>> captureTokens(const std::vector<SourceItem>& children) {
    std::vector<std::optional<std::string>> tokens;
    tokens.reserve(children.size());
    for (const auto& child : children) {
        tokens.push_back(WindowIdentity::captureNumber(child.identity.token)
                             ? std::optional(child.identity.token)
                             : std::nullopt);
    }
    return tokens;
}

// The screen the open group's item stands on, else the first one.
std::optional<TowerScreen> towerScreen(const std::vector<TowerScreen>& screens,
                                       const std::optional<platform::Rect>& itemFrame) {
    for (const auto& candidate : screens) {
        if (itemFrame && candidate.frame.intersects(*itemFrame)) {
            return candidate;
        }
    }
    return screens.empty() ? std::nullopt : std::optional(screens.front());
}

// The size of each captured child's window on the desktop.
std::vector<std::optional<platform::Size>>
capturedSourceSizes(const std::vector<std::optional<std::string>>& tokens,
                    const platform::WindowServer* windowServer) {
    std::vector<std::optional<platform::Size>> sizes(tokens.size());
    for (std::size_t index = 0; windowServer && index < tokens.size(); ++index) {
        if (!tokens[index]) {
            continue;
        }
        const auto number = WindowIdentity::captureNumber(*tokens[index]);
        if (const auto bounds = window_capture::windowBounds(*windowServer, *number)) {
            sizes[index] = bounds->size;
        }
    }
    return sizes;
}

// Each captured child's cell: fitted to its window in the automatic aspect, else one box for
// all (the configured ratio or the screen's).
std::vector<std::optional<platform::Size>>
thumbnailSizes(const std::vector<std::optional<platform::Size>>& sourceSizes,
               const HoverTowerGeometry& geometry, const std::optional<TowerScreen>& screen) {
    const platform::Size scaled = geometry.scaledCaptureSize();
    std::optional<platform::Size> uniform;
    if (const auto ratio = geometry.previewAspect.ratioValue()) {
        uniform = geometry.uniformCellBox(*ratio);
    } else if (geometry.previewAspect.isScreen()) {
        double aspect = 0;
        if (screen && screen->frame.height() > 0) {
            aspect = screen->frame.width() / screen->frame.height();
        }
        uniform = geometry.uniformCellBox(aspect);
    }
    const bool automatic = geometry.previewAspect.isAutomatic();
    std::vector<std::optional<platform::Size>> thumbnails(sourceSizes.size());
    for (std::size_t index = 0; index < sourceSizes.size(); ++index) {
        if (!sourceSizes[index]) {
            continue;
        }
        thumbnails[index] = automatic ? PreviewThumbnailLayout::fitted(*sourceSizes[index], scaled,
                                                                       geometry.iconSize)
                                      : uniform.value_or(scaled);
    }
    return thumbnails;
}

// A cell's capture in pixels: the drawn cell, or the window covering it where one box serves all.
platform::Size captureTarget(const platform::Size& thumbnail,
                             const std::optional<platform::Size>& coveredSource,
                             double contentScale, double backingScale) {
    const platform::Size cell{contentScale * thumbnail.width, contentScale * thumbnail.height};
    const platform::Size captured =
        coveredSource ? PreviewThumbnailLayout::covering(*coveredSource, cell, cell) : cell;
    return {backingScale * captured.width, backingScale * captured.height};
}

} // namespace

std::string TowerCoordinator::childTitle(const SourceItem& child) const {
    const NoViewFactories none;
    const ResolvedRender resolved = RenderResolver::resolve(child.render, none);
    if (const auto* attributes = resolved.as<ResolvedRender::Attributes>()) {
        return attributes->attributes.label.value_or(std::string());
    }
    return {};
}

RenderSpec TowerCoordinator::composedChildRender(const SourceItem& child) const {
    RenderAttributes attributes;
    attributes.image = ImageRef::hostImage(child.identity.token);
    attributes.label = childTitle(child);
    attributes.opacity = 1;
    const ItemFacts facts{child.id, child.identity, child.placement.section,
                          child.capabilities.keys(), child.traits};
    RenderSpec render = DecorationApplication::apply(RenderSpec::composed(std::move(attributes)),
                                                     facts, d_.resolution->decorations().ordered());
    std::optional<RenderOverride> userOverride = RenderOverride{};
    if (const auto sourceID = d_.resolution->sourceID(child.identity)) {
        userOverride = d_.renderOverrides->render(*sourceID, child.identity, ContextKey{});
    }
    return RenderOverrideComposer::apply(userOverride, render);
}

std::string TowerCoordinator::appNameSortText(const SourceItem& child) const {
    if (!host_.expired()) {
        if (const auto bundleID = AppTrait::bundleID(child.traits)) {
            const auto name = runningApplicationName(*bundleID);
            return name && !name->empty() ? *name : *bundleID;
        }
    }
    return childTitle(child);
}

std::vector<SourceItem>
TowerCoordinator::sortedTowerChildren(const std::vector<SourceItem>& children,
                                      const HoverTowerGeometry& geometry) const {
    if (geometry.childOrder == HoverTowerChildOrder::none) {
        return children;
    }
    const auto host = host_.lock();
    std::vector<HoverTowerChildSort::Key> keys;
    keys.reserve(children.size());
    for (const auto& child : children) {
        switch (geometry.childOrder) {
        case HoverTowerChildOrder::age:
            // The window number is the desktop's name of the window, which need not grow with
            // age; the order the desktop first saw each window does.
            keys.push_back(HoverTowerChildSort::Key::id(host ? host->windowAge(child.identity)
                                                             : std::nullopt));
            break;
        case HoverTowerChildOrder::windowName:
            keys.push_back(HoverTowerChildSort::Key::text(childTitle(child)));
            break;
        case HoverTowerChildOrder::appName:
        case HoverTowerChildOrder::none:
            keys.push_back(HoverTowerChildSort::Key::text(appNameSortText(child)));
            break;
        }
    }
    std::vector<SourceItem> sorted;
    sorted.reserve(children.size());
    for (const auto index : HoverTowerChildSort::sortedIndices(keys, geometry.orderDirection)) {
        sorted.push_back(children[index]);
    }
    platform::debugLog([&] {
        return "tower sort: mode=" + rawValue(geometry.childOrder) +
               " direction=" + rawValue(geometry.orderDirection) +
               " children=" + std::to_string(children.size());
    });
    return sorted;
}

std::optional<bool>
TowerCoordinator::expansionLayoutOverride(const std::vector<SourceItem>& children) {
    if (children.empty()) {
        return std::nullopt;
    }
    for (const auto& trait : children.front().traits) {
        if (trait.starts_with(expansionLayoutTraitPrefix)) {
            const std::string_view rest =
                std::string_view(trait).substr(expansionLayoutTraitPrefix.size());
            if (rest == "grid") {
                return true;
            }
            if (rest == "list") {
                return false;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::pair<TowerChild, bool> TowerCoordinator::towerChildEntry(
    TowerHost& host, const SourceItem& child, const std::optional<std::string>& token,
    const std::optional<platform::Size>& thumbnail, const HoverTowerGeometry& geometry) {
    TowerChild entry;
    bool reshaped = false;
    entry.identity = child.identity;
    entry.appIcon = iconFallback(child);
    if (!thumbnail) {
        entry.thumbnailSize = geometry.iconSize;
        entry.image = entry.appIcon;
        entry.isIconFallback = true;
    } else {
        entry.thumbnailSize = *thumbnail;
        const auto cached = token ? d_.captureCache->lastGoodPixels(ItemIdentity{*token}) : nullptr;
        platform::Image picture = cached ? keptImages_.image(*token, cached) : platform::Image();
        if (!picture.isNull()) {
            entry.image = std::move(picture);
        } else {
            entry.image = tower_pictures::blank(*thumbnail);
            entry.deferredContent = true;
        }
    }
    RenderSpec render = composedChildRender(child);
    if (const auto* composed = render.as<RenderSpec::Composed>()) {
        const auto& image = composed->attributes.image;
        if (image && !(*image == ImageRef::hostImage(child.identity.token))) {
            entry.reshapedImage = host.image(*image);
            reshaped = true;
        }
    }
    entry.render = std::move(render);
    const TextSet& keys = child.capabilities.keys();
    entry.capabilityKeys.assign(keys.begin(), keys.end());
    return {std::move(entry), reshaped};
}

void TowerCoordinator::renderTowerChildren(const std::vector<SourceItem>& members,
                                           const std::vector<ResolvedSlot>& slots,
                                           std::uint64_t generation,
                                           const HoverTowerGeometry& geometry) {
    platform::assertMainThread("TowerCoordinator.renderTowerChildren");
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    const bool granted = d_.grants->isGranted(GrantKind::screenCapture);
    platform::debugLog([&] {
        // In this desktop's words: whether it can picture windows, not another platform's grant.
        return std::string("tower preflight: window pictures ") +
               (granted ? "available" : "unavailable") + ", rendering " +
               std::to_string(members.size()) + " children";
    });

    const std::vector<SourceItem> children =
        sortedTowerChildren(inSlotOrder(members, slots), geometry);
    const std::vector<std::optional<std::string>> tokens = captureTokens(children);
    const bool iconMode = host->resolvedPreviewKey() == BundledPreviewKey::icon;
    const bool grid = expansionLayoutOverride(children).value_or(!iconMode);
    const std::optional<TowerScreen> screen =
        towerScreen(host->screens(), openGroupItemScreenFrame_);
    const double backingScale = screen ? screen->backingScale : 2.0;
    const bool automatic = geometry.previewAspect.isAutomatic();
    const std::vector<std::optional<platform::Size>> sourceSizes =
        iconMode ? std::vector<std::optional<platform::Size>>(children.size())
                 : capturedSourceSizes(tokens, d_.windowServer.get());
    const auto thumbnails = thumbnailSizes(sourceSizes, geometry, screen);

    std::vector<TowerChild> towerChildren;
    std::unordered_set<ItemIdentity> reshaped;
    towerChildren.reserve(children.size());
    for (std::size_t index = 0; index < children.size(); ++index) {
        auto [entry, wasReshaped] =
            towerChildEntry(*host, children[index], tokens[index], thumbnails[index], geometry);
        if (wasReshaped) {
            reshaped.insert(children[index].identity);
        }
        entry.sourceSize = sourceSizes[index];
        towerChildren.push_back(std::move(entry));
    }

    if (towerOpenGeneration_ != generation) {
        platform::debugLog("stale tower render discarded: open changed before paint");
        return;
    }
    towerChildItems_.clear();
    for (const auto& child : children) {
        towerChildItems_.emplace(child.identity, child);
    }
    towerReshapedImageIdentities_ = reshaped;
    towerLiveFramePainted_.clear();

    const double contentScale =
        grid ? d_.tower->presentGrid(towerChildren) : d_.tower->presentList(towerChildren);
    platform::debugLog([&] {
        return "tower first paint: " + std::to_string(towerChildren.size()) +
               " cells (generation " + std::to_string(generation) + ")";
    });

    // Stream and capture targets in pixels, for the children with a thumbnail and a token.
    std::unordered_map<ItemIdentity, platform::Size> targets;
    std::unordered_map<ItemIdentity, std::string> streamTokens;
    for (std::size_t index = 0; index < children.size(); ++index) {
        if (!thumbnails[index] || !tokens[index]) {
            continue;
        }
        targets.emplace(children[index].identity,
                        captureTarget(*thumbnails[index],
                                      automatic ? std::nullopt : sourceSizes[index], contentScale,
                                      backingScale));
        streamTokens.emplace(children[index].identity, *tokens[index]);
    }
    startLiveStreams(generation, host->resolvedPreviewKey(), targets, streamTokens);

    if (iconMode) {
        return;
    }
    if (d_.windowServer) {
        d_.captureCache->trackLiveWindowCount(window_capture::liveWindowCount(*d_.windowServer));
    }
    const std::weak_ptr<TowerCoordinator> weak = weak_from_this();
    for (std::size_t index = 0; index < children.size(); ++index) {
        const ItemIdentity& identity = children[index].identity;
        const auto target = targets.find(identity);
        if (target == targets.end() || reshaped.contains(identity)) {
            continue;
        }
        platform::spawn(*d_.executor, &TowerCoordinator::runDeferredContent, weak, generation,
                        children[index], *tokens[index], target->second, identity)
            .detach();
    }
}

} // namespace vorlane
