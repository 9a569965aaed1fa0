// Resolving looks for drawing, and images through the host with one fallback to the icon.
#include "Engine/Rendering/RenderResolver.h"

#include <type_traits>
#include <utility>

namespace vorlane {

namespace {

// `retried` is set while the icon stands in for the image: the icon gets one try, not a chain.
ResolvedImage resolveOnce(const ImageRef& image, const ImageRef& icon,
                          const HostImageResolving& host, bool retried) {
    // Assets and symbols answer by name at once; neither the host nor the icon is consulted.
    if (const auto* asset = image.as<ImageRef::Asset>()) {
        return ResolvedImage::asset(asset->name);
    }
    if (const auto* symbol = image.as<ImageRef::SystemSymbol>()) {
        return ResolvedImage::systemSymbol(symbol->name);
    }
    if (const auto* hosted = image.as<ImageRef::HostImage>()) {
        if (auto answer = host.resolve(hosted->token)) {
            return *answer;
        }
        if (auto answer = host.resolveAlternate(hosted->token)) {
            return *answer;
        }
    } else if (icon.is<ImageRef::File>()) {
        // Host images never reach this branch, even when their icon is a file; they go on to the
        // retry below. There the icon has become the image, so a file icon ends here on the second
        // pass.
        return ResolvedImage::systemSymbol(RenderResolver::lastResortSymbol);
    }
    if (retried) {
        return ResolvedImage::systemSymbol(RenderResolver::lastResortSymbol);
    }
    // The icon takes both places, so the second pass treats it like any image, and the flag
    // prevents a third. An unknown host token with another unknown token as icon asks the host
    // four times, resolve and resolveAlternate for each, and then gives the last resort symbol.
    return resolveOnce(icon, icon, host, true);
}

} // namespace

ResolvedRender RenderResolver::resolve(const RenderSpec& look,
                                       const ViewFactoryBinding& factories) {
    return look.visit([&](const auto& c) -> ResolvedRender {
        using C = std::decay_t<decltype(c)>;
        if constexpr (std::is_same_v<C, RenderSpec::Icon>) {
            return ResolvedRender::attributes(c.attributes());
        } else if constexpr (std::is_same_v<C, RenderSpec::Composed>) {
            return ResolvedRender::attributes(c.attributes);
        } else if constexpr (std::is_same_v<C, RenderSpec::LiveView>) {
            if (factories.hasFactory(c.factoryKey)) {
                // Only the key goes on from here; the fallback attributes are dropped once a
                // factory is found.
                return ResolvedRender::liveView(c.factoryKey);
            }
            return ResolvedRender::attributes(c.fallback);
        } else {
            ResolvedBox box;
            // The decoration and treatments keep their defaults, since a box look declares none of
            // its own.
            box.box = c.box;
            return ResolvedRender::box(std::move(box));
        }
    });
}

ResolvedImage RenderResolver::resolveImage(const ImageRef& image, const ImageRef& icon,
                                           const HostImageResolving& host) {
    return resolveOnce(image, icon, host, false);
}

} // namespace vorlane
