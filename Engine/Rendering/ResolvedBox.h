// The drawable form of an item's look: its flex box tree, the decoration of the item as a whole
// (fills, caption colour, opacity, badges, border, meter) and the optional treatments of its
// image and caption.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableBorder.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/CodableMeter.h"
#include "Engine/Look/ImageRef.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace vorlane {

// What is drawn for the item as a whole. A default-made decoration is the neutral one: no
// colours, border or meter, no badges, opacity 1.
struct BoxDecoration {
    // Fill of the background layer at rest; absent: no fill.
    std::optional<CodableColor> restFill;
    // The background the attributes declared (the lowering gives it the value of restFill).
    std::optional<CodableColor> background;
    // Fill while the pointer is over the item; absent: restFill stays.
    std::optional<CodableColor> hoverFill;
    // Caption colour, also tinting the image after its treatment; absent: the system's label
    // colour and no such tint.
    std::optional<CodableColor> foreground;
    // Alpha of the whole item view; not clamped.
    double opacity = 1;
    // In drawing order; the lowering leaves at most one per surviving corner.
    std::vector<CodableBadge> badges;
    // Absent: no border (width 0).
    std::optional<CodableBorder> border;
    std::optional<CodableMeter> meter;

    bool operator==(const BoxDecoration&) const = default;
    std::size_t hash() const;
};

// How the image leaf is drawn. One with no tint and both flags off draws as untreated, though
// the lowering never makes one.
struct ImageTreatment {
    std::optional<CodableColor> tint;
    bool grayscale = false;
    bool dim = false;

    bool operator==(const ImageTreatment&) const = default;
    std::size_t hash() const;
};

// How the label leaf is drawn: turned about its centre by `rotation` degrees.
struct LabelTreatment {
    double rotation = 0;

    bool operator==(const LabelTreatment&) const = default;
    std::size_t hash() const;
};

struct ResolvedBox {
    FlexBox box;
    BoxDecoration decoration;
    // Absent: the image is drawn untreated.
    std::optional<ImageTreatment> imageTreatment;
    // Absent: the label is upright.
    std::optional<LabelTreatment> labelTreatment;

    // The same resolved box with an image leaf of `image` put first among the top-level
    // children (grow 0, no size), unless the image is absent or the tree already has an image
    // leaf anywhere, however deep. Nothing else changes.
    ResolvedBox withFallbackImageLeaf(const std::optional<ImageRef>& image) const;

    // Field by field; absent and present-but-untreated treatments differ.
    bool operator==(const ResolvedBox&) const = default;
    // Every field in order, an optional feeding a presence marker before its value; zero and
    // negative zero hash alike.
    std::size_t hash() const;
};

// {"restFill":..,"background":..,"hoverFill":..,"foreground":..,"opacity":..,"badges":[..],
// "border":..,"meter":..}: "opacity" and "badges" always written and required, the others
// written only when present and read as absent when missing or null.
nlohmann::json toJson(const BoxDecoration& value);
void fromJson(const platform::JsonReader& reader, BoxDecoration& out);

// {"tint":..,"grayscale":..,"dim":..}: the flags required, the tint optional.
nlohmann::json toJson(const ImageTreatment& value);
void fromJson(const platform::JsonReader& reader, ImageTreatment& out);

// {"rotation":..}, required.
nlohmann::json toJson(const LabelTreatment& value);
void fromJson(const platform::JsonReader& reader, LabelTreatment& out);

// {"box":..,"decoration":..,"imageTreatment":..,"labelTreatment":..}: the box and the decoration
// required, the treatments optional. Values are kept exactly as read. Writing a non-finite
// number throws platform::EncodingError with its path.
nlohmann::json toJson(const ResolvedBox& value);
void fromJson(const platform::JsonReader& reader, ResolvedBox& out);

} // namespace vorlane

template <> struct std::hash<vorlane::BoxDecoration> {
    std::size_t operator()(const vorlane::BoxDecoration& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::ImageTreatment> {
    std::size_t operator()(const vorlane::ImageTreatment& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::LabelTreatment> {
    std::size_t operator()(const vorlane::LabelTreatment& value) const { return value.hash(); }
};

template <> struct std::hash<vorlane::ResolvedBox> {
    std::size_t operator()(const vorlane::ResolvedBox& value) const { return value.hash(); }
};
