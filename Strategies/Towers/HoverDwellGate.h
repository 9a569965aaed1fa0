// What the tower coordinator should begin for one pointer sample, given the expandable item under
// the pointer and the item whose tower is open. The gate only names the step; waiting out the
// delays, cancelling a dwell that no longer applies and opening or closing are the coordinator's.
#pragma once

#include "Engine/Model/ItemIdentity.h"

#include <optional>
#include <utility>
#include <variant>

namespace vorlane {

class HoverTimingDecision {
public:
    struct BeginOpenDwell {
        ItemIdentity identity;
        bool operator==(const BeginOpenDwell&) const = default;
    };
    struct BeginSwapDwell {
        ItemIdentity identity;
        bool operator==(const BeginSwapDwell&) const = default;
    };
    struct Idle {
        bool operator==(const Idle&) const = default;
    };
    struct KeepOpen {
        bool operator==(const KeepOpen&) const = default;
    };
    struct BeginDismissGrace {
        bool operator==(const BeginDismissGrace&) const = default;
    };
    // The cases in declaration order.
    using Case = std::variant<BeginOpenDwell, BeginSwapDwell, Idle, KeepOpen, BeginDismissGrace>;

    // Rest for the open dwell, then open the tower of `identity` (a cold open).
    static HoverTimingDecision beginOpenDwell(ItemIdentity identity) {
        return HoverTimingDecision(BeginOpenDwell{std::move(identity)});
    }
    // Rest for the swap dwell, then move the tower to `identity` (a swap or a warm reopen).
    static HoverTimingDecision beginSwapDwell(ItemIdentity identity) {
        return HoverTimingDecision(BeginSwapDwell{std::move(identity)});
    }
    static HoverTimingDecision idle() { return HoverTimingDecision(Idle{}); }
    static HoverTimingDecision keepOpen() { return HoverTimingDecision(KeepOpen{}); }
    static HoverTimingDecision beginDismissGrace() {
        return HoverTimingDecision(BeginDismissGrace{});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const HoverTimingDecision&) const = default;

private:
    explicit HoverTimingDecision(Case value) : case_(std::move(value)) {}

    Case case_;
};

class HoverDwellGate final {
public:
    HoverDwellGate() = delete;

    // Nothing under the pointer: idle without an open tower, else keep it open while the pointer
    // is inside its keep-open region and begin the grace outside it. An item under the pointer
    // with no tower open: an open dwell, or a swap dwell when the hover is warm (inside the
    // re-entry window). The item whose tower is open: keep open inside the region, grace outside,
    // never a new dwell. Another item: a swap dwell to it. Identities compare as identities do.
    static HoverTimingDecision decide(const std::optional<ItemIdentity>& pointerOverExpandableGroup,
                                      const std::optional<ItemIdentity>& openGroup,
                                      bool pointerInOpenUnion, bool warm);
};

} // namespace vorlane
