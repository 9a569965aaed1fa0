// How a group item lays its members out inside its box: the records a member layout strategy
// takes and returns, and the interface of a strategy. The main axis is the bar's (x for a
// horizontal bar, y for a vertical one), the cross axis the other; coordinates grow rightward and
// upward, in the group box's own space.
#pragma once

#include "Engine/Layout/DockEdge.h"
#include "Platform/Geometry/Geometry.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

struct MemberArrangement {
    platform::Rect frame;
    std::int64_t zOrder = 0; // the member's stacking position
    double scale = 1;        // the scale the member draws at

    bool operator==(const MemberArrangement&) const = default;
};

struct MemberLayout {
    std::vector<MemberArrangement> arrangements;
    platform::Size totalSize;

    bool operator==(const MemberLayout&) const = default;
};

// Every member at one scale, or at its own size.
class MemberScalePolicy {
public:
    static MemberScalePolicy uniform(double scale) { return MemberScalePolicy(scale); }
    static MemberScalePolicy identity() { return MemberScalePolicy(std::monostate{}); }

    // The carried scale for uniform, 1 for identity.
    double scale() const;
    bool isIdentity() const { return std::holds_alternative<std::monostate>(case_); }

    bool operator==(const MemberScalePolicy&) const = default;

private:
    explicit MemberScalePolicy(std::variant<double, std::monostate> value) : case_(value) {}

    std::variant<double, std::monostate> case_;
};

struct MemberLayoutInput {
    // Members are numbered 0 ... memberCount - 1.
    std::int64_t memberCount = 0;
    // One per member, naming the member's application.
    std::vector<std::string> appTraits;
    // Room along the bar's axis.
    double availableExtent = 0;
    // Only its orientation is used.
    DockEdge edge;
    // Between neighbouring members.
    double gap = 0;
    MemberScalePolicy scalePolicy = MemberScalePolicy::identity();
    // A member's size at a scale.
    std::function<platform::Size(std::size_t member, double scale)> measure;
};

class MemberLayoutStrategy {
public:
    virtual ~MemberLayoutStrategy() = default;

    virtual MemberLayout layout(const MemberLayoutInput& input) const = 0;
};

} // namespace vorlane
