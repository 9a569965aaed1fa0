// Badge sizing, glyphs, looks and tints.
#include "Engine/Rendering/BadgeDraw.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Json/RawTextTable.h"
#include "Platform/Text/UnicodeText.h"

#include <algorithm>

namespace vorlane {

namespace {

// The single table behind toString, parseBadgeSize and fromJson, so writing and reading use the
// same spellings. It is built on first use.
const platform::RawTextTable<BadgeDraw::BadgeSize>& sizeTable() {
    static const platform::RawTextTable<BadgeDraw::BadgeSize> sizes(
        "BadgeSize", {
                         {BadgeDraw::BadgeSize::small, "small"},
                         {BadgeDraw::BadgeSize::medium, "medium"},
                         {BadgeDraw::BadgeSize::large, "large"},
                     });
    return sizes;
}

// Anchors of no size, a negative one or NaN alike, hold no badge.
double usableExtent(double anchorExtent) {
    return anchorExtent > 0 ? anchorExtent : 0;
}

} // namespace

double BadgeDraw::heightFraction(BadgeSize size) {
    switch (size) {
    case BadgeSize::small:
        return badgeHeightFraction * smallSizeMultiplier;
    case BadgeSize::medium:
        return badgeHeightFraction;
    case BadgeSize::large:
        return badgeHeightFraction * largeSizeMultiplier;
    }
    // Reached only by a value outside the enumerators, which is sized as medium.
    return badgeHeightFraction;
}

double BadgeDraw::capsuleHeight(double anchorExtent, double heightFraction) {
    return usableExtent(anchorExtent) * heightFraction;
}

platform::Size BadgeDraw::capsuleSize(int characters, double anchorExtent, double heightFraction) {
    const double height = capsuleHeight(anchorExtent, heightFraction);
    // An empty text counts as one character and gives a square; a count of 0 would make the width
    // 0.45 of the height. For a medium badge on an anchor of 40 the height is 19.6, and two
    // characters give a width of 19.6 * 1.55 = 30.38.
    const int count = std::max(characters, 1);
    return platform::Size{height * (1 + (count - 1) * characterAdvanceFraction), height};
}

double BadgeDraw::glyphPointSize(double capsuleHeight) {
    return capsuleHeight * glyphPointSizeFraction;
}

double BadgeDraw::dotSide(double anchorExtent, double heightFraction) {
    // The cap of 6 applies from a capsule height of 8, and the side falls below 3 under a height
    // of 4. For a medium badge these are anchor extents of about 16.3 and 8.2.
    const double side = std::min(
        capsuleHeight(anchorExtent, heightFraction) * dotShareOfCapsuleHeight, badgeDotSize);
    return side < dotBadgeHideThreshold ? 0 : side;
}

std::string BadgeDraw::clampedCharacters(std::string_view text) {
    // Counts user-perceived characters, not bytes, so an accented letter is one. "10" stays as it
    // is, while "100" becomes "9+".
    if (platform::graphemeCount(text) > static_cast<std::size_t>(glyphCharacterLimit)) {
        return std::string(overflowValue);
    }
    return std::string(text);
}

CodableColor BadgeDraw::glyphTint(const CodableColor& fill) {
    return Contrast::relativeLuminance(fill) > 0.5 ? glyphDarkTint : glyphLightTint;
}

BadgeLook BadgeDraw::resolvedLook(const CodableBadge& badge, const BadgeLookPolicy& policy) {
    // The choice is made per kind, but each badge states which looks it permits, so two badges of
    // one kind can end up with different looks under the same policy.
    if (const auto chosen = policy.look(badge.kind()); chosen && badge.looks().permits(*chosen)) {
        return *chosen;
    }
    return badge.looks().preferred();
}

std::optional<CodableColor> BadgeDraw::resolvedTint(const CodableBadge& badge,
                                                    const BadgeColorPolicy& policy) {
    // The policy's colour is returned for a picture badge too. It shows when that badge is drawn
    // as a dot; the picture branches of drawShape() and render() leave it out.
    if (auto chosen = policy.color(badge.kind())) {
        return chosen;
    }
    return badge.value().tint();
}

// Look and value are tested together because `text` and `picture` are null when the badge holds
// the other kind of value. render() branches in the same order, so a change to the pairing here
// belongs there too.
BadgeDrawShape BadgeDraw::drawShape(const CodableBadge& badge, const BadgeLookPolicy& lookPolicy,
                                    const BadgeColorPolicy& colorPolicy) {
    const BadgeLook look = resolvedLook(badge, lookPolicy);
    auto tint = resolvedTint(badge, colorPolicy);
    const auto* text = badge.value().as<CodableBadge::Value::Text>();
    const auto* picture = badge.value().as<CodableBadge::Value::Picture>();
    if (look == BadgeLook::value && text) {
        return BadgeDrawShape::text(text->text, std::move(tint));
    }
    if (look == BadgeLook::picture && picture) {
        return BadgeDrawShape::picture(picture->image);
    }
    return BadgeDrawShape::dot(std::move(tint));
}

BadgeRender BadgeDraw::render(const CodableBadge& badge, double anchorExtent,
                              const BadgeLookPolicy& lookPolicy, BadgeSize size,
                              const BadgeColorPolicy& colorPolicy) {
    const double fraction = heightFraction(size);
    const double height = capsuleHeight(anchorExtent, fraction);
    // For a medium badge an anchor of 18 gives a height of 8.82 and a blank capsule, while 19
    // gives 9.31 and a drawn glyph.
    const bool legible = height >= glyphLegibilityFloor;
    const BadgeLook look = resolvedLook(badge, lookPolicy);
    const auto* text = badge.value().as<CodableBadge::Value::Text>();
    const auto* picture = badge.value().as<CodableBadge::Value::Picture>();
    if (look == BadgeLook::value && text) {
        auto tint = resolvedTint(badge, colorPolicy);
        // The blank capsule is square whatever the text's length, since no characters need room,
        // and it keeps its tint.
        if (!legible) {
            return BadgeRender{{height, height}, BadgeGlyph::none(), std::move(tint)};
        }
        std::string shown = clampedCharacters(text->text);
        // Counted after clamping, so the width fits what is drawn: "100" is shown as "9+" and
        // sized for two characters. The count must be taken before `shown` is moved into the
        // glyph.
        const auto count = static_cast<int>(platform::graphemeCount(shown));
        return BadgeRender{capsuleSize(count, anchorExtent, fraction),
                           BadgeGlyph::characters(std::move(shown)), std::move(tint)};
    }
    if (look == BadgeLook::picture && picture) {
        return BadgeRender{{height, height},
                           legible ? BadgeGlyph::picture(picture->image) : BadgeGlyph::none(),
                           std::nullopt};
    }
    // The legibility floor does not apply to dots: a medium badge on an anchor of 12 has a height
    // of 5.88 and still gets a dot of 4.41. A hidden dot is returned with size 0 by 0, not left
    // out.
    const double side = dotSide(anchorExtent, fraction);
    return BadgeRender{{side, side}, BadgeGlyph::none(), resolvedTint(badge, colorPolicy)};
}

// The image is not inspected here; allowFallback alone decides the result.
ImageRef BadgeDraw::imageFallbackIcon(const ImageRef& image, bool allowFallback) {
    return allowFallback ? placeholderIcon() : image;
}

const std::string& toString(BadgeDraw::BadgeSize size) {
    return sizeTable().toString(size);
}

std::optional<BadgeDraw::BadgeSize> parseBadgeSize(std::string_view text) {
    return sizeTable().parse(text);
}

const std::vector<BadgeDraw::BadgeSize>& allBadgeSizes() {
    static const std::vector<BadgeDraw::BadgeSize> sizes{
        BadgeDraw::BadgeSize::small, BadgeDraw::BadgeSize::medium, BadgeDraw::BadgeSize::large};
    return sizes;
}

void fromJson(const platform::JsonReader& reader, BadgeDraw::BadgeSize& out) {
    // Assigned only once the read has returned, so a read that throws leaves `out` unchanged.
    out = sizeTable().read(reader);
}

} // namespace vorlane
