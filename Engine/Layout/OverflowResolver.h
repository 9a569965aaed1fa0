// Whether the bar's slots fit along its main axis, and when they do not, the slot and gap
// lengths shrunk in one proportion so that the run is exactly as long as the axis: nothing is
// cut off or dropped.
#pragma once

#include <optional>
#include <variant>
#include <vector>

namespace vorlane {

struct OverflowInput {
    // Each slot's main length, in bar order.
    std::vector<double> slotExtents;
    double gap = 0;
    // Entry k, when present, replaces `gap` between slots k and k + 1.
    std::optional<std::vector<double>> pairGaps;
    // The length available along the main axis.
    double axisExtent = 0;

    bool operator==(const OverflowInput&) const = default;

    // One gap per neighbouring pair (n − 1 of them), taken by index: pair gap k when present,
    // else `gap`. An empty slot still has its gaps on both sides, so a crowded run holding one
    // condenses as if it were there; the arrangement, which drops them, then ends short of the
    // axis rather than past it.
    std::vector<double> effectiveGaps() const;
    // The slots and effective gaps summed.
    double total() const;
    // True exactly when resolving condenses: the run is longer than the axis, or, with no slots,
    // the axis is negative.
    bool overflows() const;
};

class OverflowResolution {
public:
    struct Condensed {
        std::vector<double> slotExtents;
        double gap = 0;
        // One per neighbouring pair: the scaled effective gaps.
        std::vector<double> pairGaps;
        bool operator==(const Condensed&) const = default;
    };
    struct Fits {
        bool operator==(const Fits&) const = default;
    };

    static OverflowResolution condensed(std::vector<double> slotExtents, double gap,
                                        std::vector<double> pairGaps) {
        return OverflowResolution(Condensed{std::move(slotExtents), gap, std::move(pairGaps)});
    }
    static OverflowResolution fits() { return OverflowResolution(Fits{}); }

    const Condensed* asCondensed() const { return std::get_if<Condensed>(&case_); }
    bool isFits() const { return std::holds_alternative<Fits>(case_); }

    bool operator==(const OverflowResolution&) const = default;

private:
    explicit OverflowResolution(std::variant<Condensed, Fits> value) : case_(std::move(value)) {}

    std::variant<Condensed, Fits> case_;
};

namespace OverflowResolver {

// Fits when the axis is at least the run's total (equal fits); otherwise every slot, the gap and
// every effective gap are multiplied by axis ÷ total (total floored at 0.0001), so the condensed
// run, arranged with the condensed gaps as pair gaps, is as long as the axis. Nothing is rounded.
OverflowResolution resolve(const OverflowInput& input);

} // namespace OverflowResolver

} // namespace vorlane
