// What the badge probes draw on: item views of one icon leaf carrying one corner badge, built as
// the bar builds them but without a bar, the four corners by name, and a plain white canvas.
#pragma once

#include "Engine/Look/BadgeCorner.h"
#include "Engine/Look/CodableBadge.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The picture each image leaf of a badged item shows; none leaves the leaf empty.
using BadgeItemImages = std::function<std::optional<platform::Image>(const ImageRef&)>;

struct NamedBadgeCorner {
    std::string_view name;
    BadgeCorner corner;
};

// end-end, end-start, start-end, start-start: main end first.
const std::array<NamedBadgeCorner, 4>& namedBadgeCorners();

// An item view of the primary section, `side` points square at the origin, with the standard
// hover effect and medium corner badges, whose box is one image leaf (`leafImage`, else the
// symbol "app") filling an image slot of `slot` points and decorated with `badges`; every image
// request gets the symbol, unless `resolveImage` is given. Its text is measured at
// `backingScale` pixels per point. Laid out.
std::shared_ptr<driving::FixtureItemView>
makeBadgedItemView(const std::string& identity, std::vector<CodableBadge> badges, double side,
                   double slot, double backingScale, BadgeItemImages resolveImage = {},
                   std::optional<ImageRef> leafImage = {});

// The same with `badge` alone, measured at one pixel per point (no screen is asked).
std::shared_ptr<driving::FixtureItemView>
makeCornerBadgeItemView(const std::string& identity, const CodableBadge& badge, double side,
                        double slot, BadgeItemImages resolveImage = {},
                        std::optional<ImageRef> leafImage = {});

// A white view of `size` at the origin.
std::shared_ptr<platform::View> makeWhiteCanvas(platform::Size size);

// A rectangle of `view` in the coordinates of `ancestor`, both in one tree.
platform::Rect rectInAncestor(const platform::View& view, const platform::Rect& rect,
                              const platform::View& ancestor);

} // namespace vorlane::probes
