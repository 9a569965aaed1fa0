// One child of an open hover tower as the panel draws it: a window or an application, with the
// picture at hand when the tower was painted and what its cell needs to size and caption it;
// and what every cell and row of a child shares.
#pragma once

#include "Engine/Look/ImageRef.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/ItemLook.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct TowerChild {
    ItemIdentity identity;
    // The picture the cell shows: a capture, a placeholder a deferred capture fills, or the
    // application icon (then the very same image as `appIcon`).
    platform::Image image;
    platform::Image appIcon;
    // The picture is the application icon standing in for a window picture.
    bool isIconFallback = false;
    // A capture is on its way; the cell falls back to the icon when it is late.
    bool deferredContent = false;
    // The picture reshaped for a look that names an image of its own.
    std::optional<platform::Image> reshapedImage;
    std::vector<std::string> capabilityKeys;
    RenderSpec render;
    platform::Size thumbnailSize;
    std::optional<platform::Size> sourceSize;
};

// Answers a cell's or row's host-image references: the header icon token of the child
// ("tower-header-icon:" and its identity) gives the application icon, the child's identity its
// picture, any other reference the reshaped picture (or the picture when there is none).
BoxItemView::ResolveImage towerChildImageResolver(const TowerChild& child);
// The header icon reference of a child.
ImageRef towerHeaderIconRef(const ItemIdentity& identity);
// Whether the child carries the close verb among its capabilities.
bool canCloseTowerChild(const TowerChild& child);
// "vorlane.child." followed by the identity.
std::string towerChildAccessibilityIdentifier(const ItemIdentity& identity);

} // namespace vorlane
