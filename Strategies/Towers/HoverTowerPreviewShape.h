// The shape each preview of a hover tower draws at: a fixed width-to-height ratio, the window's
// own shape ("auto"), or the screen's ("screen").
#pragma once

#include <optional>
#include <string_view>
#include <variant>

namespace vorlane {

// A closed band of a hover tower number.
struct HoverTowerRange {
    double lower;
    double upper;

    bool operator==(const HoverTowerRange&) const = default;
};

class HoverTowerPreviewAspect {
public:
    static constexpr std::string_view autoToken = "auto";
    static constexpr std::string_view screenToken = "screen";
    // The ratios a stored text may name, inclusive.
    static constexpr HoverTowerRange ratioRange{0.1, 10};

    static HoverTowerPreviewAspect ratio(double widthToHeight) {
        return HoverTowerPreviewAspect(Value(std::in_place_index<0>, widthToHeight));
    }
    static HoverTowerPreviewAspect automatic() {
        return HoverTowerPreviewAspect(Value(std::in_place_index<1>));
    }
    static HoverTowerPreviewAspect screen() {
        return HoverTowerPreviewAspect(Value(std::in_place_index<2>));
    }

    // The ratio of a ratio aspect, else nothing.
    std::optional<double> ratioValue() const;
    bool isAutomatic() const { return value_.index() == 1; }
    bool isScreen() const { return value_.index() == 2; }

    // "auto" and "screen"; otherwise exactly two numbers around one ":" (each a whole C-locale
    // number, both finite and above 0) whose quotient lies in 0.1 ... 10: "16:9", "16:10",
    // "1:1". Anything else gives nothing.
    static std::optional<HoverTowerPreviewAspect> parse(std::string_view text);

    // The same case, and for ratios equal ratios.
    bool operator==(const HoverTowerPreviewAspect&) const = default;

private:
    struct Automatic {
        bool operator==(const Automatic&) const = default;
    };
    struct Screen {
        bool operator==(const Screen&) const = default;
    };
    using Value = std::variant<double, Automatic, Screen>;
    explicit HoverTowerPreviewAspect(Value value) : value_(value) {}

    Value value_;
};

} // namespace vorlane
