// Measures the leaves of item boxes in the bar's label font: a label by the width its one-line
// label needs and the height of its line, both snapped to the screen's pixel grid; images by the
// size they declare. Answers are kept in a memo bounded to the texts used most recently, so a
// bar that shows ever new titles never grows it without end.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Platform/Text/CanonicalString.h"

#include <cstddef>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vorlane {

// The planted fault of the measurer's grid: a label's size is answered in device pixels, never
// brought back to points.
inline constexpr std::string_view leafExtentInDevicePixelsFault = "leaf-extent-in-device-pixels";

// The font labels are measured (and drawn) in: its family name and point size.
struct LeafFont {
    std::string name;
    double pointSize = 0;

    bool operator==(const LeafFont&) const = default;
    std::size_t hash() const;
};

// What the measurer asks of the platform's text system for one label.
class LabelTextMetrics {
public:
    virtual ~LabelTextMetrics() = default;
    // The width a one-line label of the text needs in the font (the label's fitting width).
    virtual double labelFittingWidth(const std::string& text, const LeafFont& font) const = 0;
    // The height of a line of the text: ascent plus descent.
    virtual double lineHeight(const std::string& text, const LeafFont& font) const = 0;
};

// The UI kit's fonts: the named family when it is installed, else the system font at that size.
class KitLabelTextMetrics final : public LabelTextMetrics {
public:
    double labelFittingWidth(const std::string& text, const LeafFont& font) const override;
    double lineHeight(const std::string& text, const LeafFont& font) const override;
};

// Main thread only (every measurement asserts it).
class HostLeafMeasurer final : public LeafExtentResolving {
public:
    static constexpr std::size_t defaultMemoCapacity = 2048;

    // A capacity below 1 counts as 1.
    HostLeafMeasurer(
        LeafFont font, double backingScale,
        std::shared_ptr<const LabelTextMetrics> metrics = std::make_shared<KitLabelTextMetrics>(),
        std::size_t memoCapacity = defaultMemoCapacity);

    // The bar's: the system font at the small system font size, on a screen of that scale.
    static std::shared_ptr<HostLeafMeasurer> forBar(double backingScale);

    // Always a constant: an image with a size s is (s, s) as declared, an image without one and
    // a live view (0, 0), a label its text size. The axis is not consulted.
    ExtentDeclaration extent(const Leaf& leaf, Axis axis) const override;
    // The empty text is (0, 0) without a lookup; any other is measured once per memo entry and
    // rounded to 1 / scale (a scale that is not positive counts as 1), halves away from zero.
    platform::Size textSize(const std::string& text) const;

    const LeafFont& font() const { return font_; }
    double backingScale() const { return backingScale_; }
    std::size_t memoSize() const { return memo_.size(); }
    std::size_t memoCapacity() const { return capacity_; }

private:
    // Texts equal by canonical equivalence share an entry; the font and the scale are part of the
    // key so one memo could serve several without mixing their answers.
    struct MemoKey {
        platform::CanonicalString text;
        LeafFont font;
        double backingScale = 0;
        bool operator==(const MemoKey&) const = default;
    };
    struct MemoKeyHash {
        std::size_t operator()(const MemoKey& key) const;
    };
    struct Entry {
        MemoKey key;
        platform::Size size;
    };

    LeafFont font_;
    double backingScale_;
    std::shared_ptr<const LabelTextMetrics> metrics_;
    std::size_t capacity_;
    // Most recently used first.
    mutable std::list<Entry> memo_;
    mutable std::unordered_map<MemoKey, std::list<Entry>::iterator, MemoKeyHash> index_;
};

} // namespace vorlane
