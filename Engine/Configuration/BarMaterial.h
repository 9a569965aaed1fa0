// What the bar's background surface is made of: a solid colour, an image, or a named material
// that an extension's material realizer draws. Every case but the solid colour carries the
// colour shown where the material itself is not drawn.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// How an image material covers the bar.
enum class MediaFill { fill, fit, stretch, tile };

// "fill", "fit", "stretch" or "tile".
const std::string& toString(MediaFill value);
// Exactly one of the four texts (letter case counts: "Fit" is none), else nullopt.
std::optional<MediaFill> parseMediaFill(std::string_view text);
// The four cases in declaration order.
const std::vector<MediaFill>& allMediaFills();

// The text as a JSON string; another text fails with dataCorrupted, another JSON type with
// typeMismatch.
nlohmann::json toJson(MediaFill value);
void fromJson(const platform::JsonReader& reader, MediaFill& out);

class BarMaterial {
public:
    struct Solid {
        CodableColor color;
        bool operator==(const Solid&) const = default;
    };
    struct Image {
        ImageRef ref;
        MediaFill fill = MediaFill::fill;
        CodableColor fallback;
        bool operator==(const Image&) const = default;
    };
    struct Material {
        // Names a material some realizer offers ("liquidGlass", "frosted"); not checked here.
        std::string key;
        CodableColor fallback;
        bool operator==(const Material&) const = default;
    };

    using Case = std::variant<Solid, Image, Material>;

    // Opaque dark grey (0.12, 0.12, 0.12, 1): the fallback an image read without one gets.
    static constexpr CodableColor defaultFallback{0.12, 0.12, 0.12, 1.0};

    // Opaque black, the chrome's own default background.
    BarMaterial() : case_(Solid{CodableColor{0.0, 0.0, 0.0, 1.0}}) {}

    static BarMaterial solid(CodableColor color) { return BarMaterial(Solid{color}); }
    static BarMaterial image(ImageRef ref, MediaFill fill, CodableColor fallback) {
        return BarMaterial(Image{std::move(ref), fill, fallback});
    }
    static BarMaterial material(std::string key, CodableColor fallback) {
        return BarMaterial(Material{std::move(key), fallback});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    // The colour the material declares for the surface it makes, which item views take as the
    // tone beneath them: a solid's colour, a named material's fallback. An image has none: its
    // fallback shows only where the image is not drawn, so it says nothing of what the picture
    // itself looks like.
    std::optional<CodableColor> declaredTone() const;

    // Same case, then every payload value: colours component by component with floating-point
    // equality, image references by their own equality, fill by case, key by text.
    bool operator==(const BarMaterial&) const = default;

private:
    explicit BarMaterial(Case value) : case_(std::move(value)) {}

    Case case_;
};

// The text of the one reading failure this type raises itself.
inline constexpr std::string_view kBarMaterialNamesNoCase =
    "BarMaterial names none of its three cases (solid, image, material)";

// {"solid":{"_0":colour}}, {"image":{"_0":ref,"fill":text,"fallback":colour}},
// {"material":{"key":text,"fallback":colour}}; writing always writes every payload member and
// throws platform::EncodingError for a colour component that is not finite.
//
// Reading checks "solid", then "image", then "material", and the first one present decides:
// others are ignored, and a present case member that is null or not an object fails rather than
// falling through. An image without "fill" (or with null) takes fill, without "fallback" takes
// defaultFallback; a material needs both "key" and "fallback". An object naming none of the
// three fails with dataCorrupted kBarMaterialNamesNoCase.
nlohmann::json toJson(const BarMaterial& value);
void fromJson(const platform::JsonReader& reader, BarMaterial& out);

} // namespace vorlane
