// What a badge looks like when drawn: which look and tint apply, what is drawn inside it
// (characters, a picture or nothing) and how large it is, scaled with the extent of the item's
// badge anchor and the bar-wide badge size. The item views, the render pass and the settings
// swatches all draw badges by these rules.
#pragma once

#include "Engine/Look/BadgeLook.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// What is drawn inside a badge.
class BadgeGlyph {
public:
    struct Characters {
        std::string text;
        bool operator==(const Characters&) const = default;
    };
    struct Picture {
        ImageRef image;
        bool operator==(const Picture&) const = default;
    };
    // A plain capsule or dot.
    struct None {
        bool operator==(const None&) const = default;
    };

    using Case = std::variant<Characters, Picture, None>;

    static BadgeGlyph characters(std::string text) {
        return BadgeGlyph(Characters{std::move(text)});
    }
    static BadgeGlyph picture(const ImageRef& image) {
        return BadgeGlyph(Case(std::in_place_type<Picture>, Picture{image}));
    }
    static BadgeGlyph none() { return BadgeGlyph(None{}); }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const BadgeGlyph&) const = default;

private:
    explicit BadgeGlyph(Case value) : case_(std::move(value)) {}

    Case case_;
};

// One badge sized: its width and height in points, what is drawn inside, and its tint (none
// when it has none to show).
struct BadgeRender {
    platform::Size size;
    BadgeGlyph glyph = BadgeGlyph::none();
    std::optional<CodableColor> tint;

    bool operator==(const BadgeRender&) const = default;
};

// A badge's drawing without sizes: its text with a tint, a dot with a tint, or its picture.
class BadgeDrawShape {
public:
    struct Text {
        std::string text;
        std::optional<CodableColor> tint;
        bool operator==(const Text&) const = default;
    };
    struct Dot {
        std::optional<CodableColor> tint;
        bool operator==(const Dot&) const = default;
    };
    struct Picture {
        ImageRef image;
        bool operator==(const Picture&) const = default;
    };

    using Case = std::variant<Text, Dot, Picture>;

    static BadgeDrawShape text(std::string text, std::optional<CodableColor> tint) {
        return BadgeDrawShape(Text{std::move(text), std::move(tint)});
    }
    static BadgeDrawShape dot(std::optional<CodableColor> tint) {
        return BadgeDrawShape(Dot{std::move(tint)});
    }
    static BadgeDrawShape picture(const ImageRef& image) {
        return BadgeDrawShape(Case(std::in_place_type<Picture>, Picture{image}));
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const BadgeDrawShape&) const = default;

private:
    explicit BadgeDrawShape(Case value) : case_(std::move(value)) {}

    Case case_;
};

class BadgeDraw final {
public:
    BadgeDraw() = delete;

    // The bar-wide badge size: the capsule height as a share of the anchor extent.
    enum class BadgeSize { small, medium, large };

    static constexpr double badgeHeightFraction = 0.49;
    static constexpr double smallSizeMultiplier = 0.75;
    static constexpr double largeSizeMultiplier = 1.35;
    // Width added per character after the first, as a share of the capsule height.
    static constexpr double characterAdvanceFraction = 0.55;
    static constexpr double glyphPointSizeFraction = 0.72;
    // Below this capsule height neither characters nor a picture are drawn.
    static constexpr double glyphLegibilityFloor = 9;
    // The anchor extent at which a medium badge reaches the floor (9 / 0.49).
    static constexpr double glyphLegibleAnchorExtent = 18.367346938775512;
    static constexpr int glyphCharacterLimit = 2;
    static constexpr std::string_view overflowValue = "9+";
    static constexpr double badgeDotSize = 6;
    static constexpr double dotShareOfCapsuleHeight = 0.75;
    // A dot whose side would be below this is not drawn.
    static constexpr double dotBadgeHideThreshold = 3;
    static constexpr CodableColor glyphDarkTint{0, 0, 0, 1};
    static constexpr CodableColor glyphLightTint{1, 1, 1, 1};
    // Shown for a picture that cannot be shown when the badge allows a fallback.
    static ImageRef placeholderIcon() { return ImageRef::systemSymbol("app.dashed"); }

    // small 0.3675, medium 0.49, large 0.6615.
    static double heightFraction(BadgeSize size);

    // The anchor extent (negative or NaN taken as 0) times the height fraction.
    static double capsuleHeight(double anchorExtent, double heightFraction);
    // The capsule's height h and width h * (1 + (n - 1) * 0.55), n at least 1.
    static platform::Size capsuleSize(int characters, double anchorExtent, double heightFraction);
    static double glyphPointSize(double capsuleHeight);
    // The smaller of 0.75 capsule heights and 6, or 0 (no dot) when that is below 3.
    static double dotSide(double anchorExtent, double heightFraction);
    // "9+" in place of a text of three or more user-perceived characters.
    static std::string clampedCharacters(std::string_view text);
    // Dark ink on a fill whose relative luminance is above 0.5, light ink otherwise.
    static CodableColor glyphTint(const CodableColor& fill);

    // The policy's look for the badge's kind when the badge permits it, else its preferred look.
    static BadgeLook resolvedLook(const CodableBadge& badge, const BadgeLookPolicy& policy);
    // The policy's colour for the kind, else a text's own tint; a picture has none.
    static std::optional<CodableColor> resolvedTint(const CodableBadge& badge,
                                                    const BadgeColorPolicy& policy);
    // The text (unclamped) for a text shown as its value, the picture for a picture shown as
    // one, and a dot for every other pairing of look and value.
    static BadgeDrawShape drawShape(const CodableBadge& badge, const BadgeLookPolicy& lookPolicy,
                                    const BadgeColorPolicy& colorPolicy);
    // The badge sized for the anchor extent. Characters and pictures are drawn only in capsules
    // at least 9 points high; below that the capsule stays, blank. A dot is at most 6 points and
    // vanishes below 3. A picture carries no tint.
    static BadgeRender render(const CodableBadge& badge, double anchorExtent,
                              const BadgeLookPolicy& lookPolicy, BadgeSize size,
                              const BadgeColorPolicy& colorPolicy);
    // The placeholder when fallback is allowed, else the image itself.
    static ImageRef imageFallbackIcon(const ImageRef& image, bool allowFallback);
};

// "small", "medium" or "large".
const std::string& toString(BadgeDraw::BadgeSize size);
// Exactly one of the three texts (letter case counts), else nullopt.
std::optional<BadgeDraw::BadgeSize> parseBadgeSize(std::string_view text);
// small, medium, large.
const std::vector<BadgeDraw::BadgeSize>& allBadgeSizes();

// The text as a JSON string; any other string is dataCorrupted.
nlohmann::json toJson(BadgeDraw::BadgeSize size);
void fromJson(const platform::JsonReader& reader, BadgeDraw::BadgeSize& out);

} // namespace vorlane
