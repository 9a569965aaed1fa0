// Turning a look into what an item view draws, and an image reference into a drawable image;
// what cannot be resolved falls back to what the look itself provides (a live view's fallback
// attributes) or to the icon the caller names.
#pragma once

#include "Engine/Look/ImageRef.h"
#include "Engine/Rendering/HostImageResolving.h"
#include "Engine/Rendering/ResolvedImage.h"
#include "Engine/Rendering/ResolvedRender.h"
#include "Engine/Rendering/ViewFactoryBinding.h"
#include "Engine/Resolution/ItemLook.h"

namespace vorlane {

class RenderResolver final {
public:
    RenderResolver() = delete;

    // The symbol shown where neither an image nor its icon gives pixels.
    static constexpr const char* lastResortSymbol = "photo";

    // An icon: the neutral attributes with its image and title as caption. Composed
    // attributes: themselves. A live view: itself when the binding has its factory (asked once),
    // else its fallback attributes. A box: a resolved box of that box with the neutral
    // decoration and no treatments, drawn as declared.
    static ResolvedRender resolve(const RenderSpec& look, const ViewFactoryBinding& factories);

    // An asset or a system symbol resolves to itself. A host image: the host's resolve(), then
    // its resolveAlternate(), the first answer winning; when neither knows the token, the icon
    // is resolved in its place. A file image never gives pixels here: a file icon gives the
    // "photo" symbol, any other icon is resolved in its place. The icon is tried once: an icon
    // that does not resolve by itself (a host image nobody knows, or a file) ends in the "photo"
    // symbol, so every input ends.
    static ResolvedImage resolveImage(const ImageRef& image, const ImageRef& icon,
                                      const HostImageResolving& host);
};

} // namespace vorlane
