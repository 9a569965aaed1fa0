// What an item does under the pointer: the hover effect chosen in the chrome strategy's settings
// by its string form, and the field that lifts items toward the middle of the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorlane {

// "none", "default", "wash-only", "rise".
enum class HoverEffect { off, standard, washOnly, rise };

// Parsing matches exactly (letter case counts); any other text gives no value.
const std::string& rawValue(HoverEffect value);
std::optional<HoverEffect> parseHoverEffect(std::string_view text);
const std::vector<HoverEffect>& allHoverEffects();

// Whether the effect lays a wash over the item: standard and wash-only.
bool showsWash(HoverEffect value);
// The share of the item's size by which its content is inset on each side for the effect: 0.1
// for standard, else 0.
double contentInsetRequirement(HoverEffect value);

// The lift of an item straight under the pointer, and the main-axis distance from the pointer at
// which the lift has fallen to nothing; points.
struct HoverLiftCurve {
    double peakLift = 0;
    double reach = 0;

    bool operator==(const HoverLiftCurve&) const = default;
};

// Items lift along a curve, or none lifts.
class HoverField {
public:
    static HoverField lift(HoverLiftCurve curve) { return HoverField(curve); }
    static HoverField identity() { return HoverField(std::monostate{}); }

    // The curve of a lift field; none for identity.
    const HoverLiftCurve* curve() const { return std::get_if<HoverLiftCurve>(&case_); }
    bool isIdentity() const { return std::holds_alternative<std::monostate>(case_); }

    bool operator==(const HoverField&) const = default;

private:
    explicit HoverField(std::variant<HoverLiftCurve, std::monostate> value) : case_(value) {}

    std::variant<HoverLiftCurve, std::monostate> case_;
};

} // namespace vorlane
