// The draft a bar-item drag edits: seeded from the drawn bar when the drag enters, applied live
// (each top-level item pinned at its draft ordinal, the draft's groups shown through the user
// group store's records overlay, so the ordinary render pass draws it), committed on a drop or
// abandoned with the overrides it found put back; and the drawn geometry the draft's steps are
// computed over, captured at seeding and again after the bar re-rendered. Works on the router's
// one drag session through the bar's narrow port; synchronous, main thread only.
#pragma once

#include "Vorlane/Drag/DragDraftPort.h"
#include "Vorlane/Drag/DragSession.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::drag {

// The planted fault of an abandoned draft: its groups stay on show after the revert.
inline constexpr std::string_view draftRevertKeepsOverlayFault = "draft-revert-keeps-overlay";
// Planted: a reseed lowers its flag without measuring the drawn bar again.
inline constexpr std::string_view seedNeverReseededFault = "seed-never-reseeded";

// The members of one shown group container and their cells in bar coordinates.
struct GroupGeometry {
    std::vector<ItemIdentity> members;
    std::vector<ClosedInterval> cells;
    double cellGap = 0.0;

    bool operator==(const GroupGeometry&) const = default;
};

class DragDraftOperations {
public:
    // The default chrome's gap factor: an item size times 2/9 times the gap modifier.
    static constexpr double gapFactor = 0.2222222222222222;

    DragDraftOperations(DragSession& session, DragDraftPort& port)
        : session_(session), port_(port) {}

    // ---- Draft lifecycle ----
    // Takes the drawn bar as the draft and its seed; writes nothing outside the session. Nothing
    // changes when no view shows the dragged identity.
    void seedDraft(const ItemIdentity& dragged);
    // Pins every top-level item at its draft ordinal and shows the draft's groups; an item that
    // went into a group loses its top-level pin.
    void applyDraftLive(const DragDraft& next);
    // Saves the draft's groups, removes the groups it dissolved, pins the order, persists the bar
    // state and resets the draft state. A failed write is logged always; the rest stands.
    void commitDraft();
    // Puts back every override of the seed baseline and removes the pins the draft added.
    void restoreSeedPins(const DragDraft& live);
    // The in-drag way back to the seed; true when the draft had changed.
    bool revertDraftIfChanged();
    void resetDraftState() { session_.resetDraftState(); }
    // Measures the drawn bar again for the draft's groups; always lowers `reseedPending`.
    void reseedGeometry();
    // Measures the engaged container; always lowers `engagedContainerCapturePending`.
    void captureEngagedContainer();
    // Measures the bar without the dragged item once an excursion began.
    void captureExcursionBasis();

    // ---- Geometry ----
    // The settled gap when there is one, else the chrome's item size × 2/9 × gap modifier.
    double interItemGap() const;
    std::vector<DropRepositionMapping::RenderedItem> renderedItemsOfViews() const;
    static std::size_t renderedCount(const std::vector<DropRepositionMapping::RenderedItem>& items,
                                     const std::string& section);
    // The top-level view with the identity, else the first whose members hold it.
    std::optional<DragItemViewFrame> topLevelView(const ItemIdentity& identity) const;
    std::optional<GroupGeometry> groupGeometry(const std::string& token, double fallbackGap) const;
    DragGeometrySnapshot geometrySnapshot(const std::vector<std::string>& groupTokens,
                                          const std::string& homeSection) const;
    std::vector<DragSeedPin> seedPins(const std::vector<ItemIdentity>& identities) const;

private:
    std::optional<GroupGeometry> groupGeometry(const std::vector<DragItemViewFrame>& views,
                                               const std::string& token, double fallbackGap) const;
    double mainStart(const platform::Rect& frame) const;
    double mainExtent(const platform::Rect& frame) const;

    DragSession& session_;
    DragDraftPort& port_;
};

} // namespace vorlane::drag
