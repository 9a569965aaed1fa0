// The stepping position of background scrolls over the bar's items: a scroll over the bar's
// background moves it to the next focusable item in the scroll direction, and the item reached
// is what the scroll acts on. The position is an index into the items as they are listed at each
// step, so a render pass that rebuilds the items starts it over.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Engine/Surface/GestureDirection.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Render/RenderPorts.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::input {

// A position among a list of slots; none before the first step.
struct FocusCursor {
    std::optional<std::size_t> index;

    // Toward the end: the first focusable slot after the position (from the first slot without
    // one). Toward the start: the first focusable slot before it. No wrap-around: when none is
    // found, or toward the start without a position, the position stays and is the answer.
    std::optional<std::size_t> step(GestureDirection direction, const std::vector<bool>& focusable);

    bool operator==(const FocusCursor&) const = default;
};

// Main thread only.
class FocusRouter final : public FocusStepping, public FocusCursorPort {
public:
    // `verbs` never null: what the routed identity is acted on with.
    explicit FocusRouter(std::shared_ptr<VerbInvoking> verbs);

    // Seeds an unset cursor from `current`, steps it over the slots' focusable flags and answers
    // the identity of the slot reached; none when the step lands nowhere or past the slots.
    // Stepping on past the last focusable slot answers that slot again.
    std::optional<ItemIdentity> route(GestureDirection direction,
                                      const std::vector<FocusSlot>& slots,
                                      const std::optional<ItemIdentity>& current);
    // An unset cursor takes the position of the first slot with `current`; a set one is kept.
    void syncCursor(const std::optional<ItemIdentity>& current,
                    const std::vector<FocusSlot>& slots);

    // The input router's background step is a route.
    std::optional<ItemIdentity> step(GestureDirection direction,
                                     const std::vector<FocusSlot>& slots,
                                     const std::optional<ItemIdentity>& current) override {
        return route(direction, slots, current);
    }
    VerbInvoking& verbs() override { return *verbs_; }
    // A render pass rebuilt the items: positions no longer mean what they meant.
    void clearIndex() override { cursor_.index.reset(); }

    const FocusCursor& cursor() const { return cursor_; }

private:
    std::shared_ptr<VerbInvoking> verbs_;
    FocusCursor cursor_;
};

} // namespace vorlane::input
