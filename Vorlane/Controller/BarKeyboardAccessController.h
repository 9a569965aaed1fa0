// Driving the bar from the keyboard: a hotkey enters keyboard access and rings the first item,
// the arrow keys move the ring (wrapping at the ends), return, space or enter activate the ringed
// item and escape leaves. The panel owns the hotkey, the key navigator and the keyboard itself;
// this owns which item is ringed and the rules.
#pragma once

#include "Engine/Surface/BarKeyboardCommand.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

// Main thread only. Made through make(): the hotkey's action holds it weakly.
class BarKeyboardAccessController final
    : public std::enable_shared_from_this<BarKeyboardAccessController> {
public:
    // `substrate` never null. Nothing is installed and nothing is ringed.
    static std::shared_ptr<BarKeyboardAccessController>
    make(std::shared_ptr<BarPanelSubstrate> substrate);
    // Keyboard access over the panel: made, handed the panel's key navigator and switched on or
    // off. Null without a panel.
    static std::shared_ptr<BarKeyboardAccessController>
    install(std::shared_ptr<BarPanelSubstrate> panel, bool enabled);

    BarKeyboardAccessController(const BarKeyboardAccessController&) = delete;
    BarKeyboardAccessController& operator=(const BarKeyboardAccessController&) = delete;

    // On: the shipped keyboard access hotkey goes into the panel's slot (replacing any earlier
    // one). Off: the slot is cleared, and keyboard access, when active, is left.
    void setEnabled(bool enabled);
    // The hotkey's action: enters keyboard access on the first item, or leaves it.
    void toggleKeyboardAccess();
    // The key navigator's action.
    void handle(BarKeyboardCommand command);

    // The item views among the panel's container children, in their order.
    std::vector<std::shared_ptr<BoxItemView>> itemViews() const;
    // Which item view is ringed, by position; positions are not moved when items come or go.
    const std::optional<std::int64_t>& focusedIndex() const { return focusedIndex_; }

private:
    explicit BarKeyboardAccessController(std::shared_ptr<BarPanelSubstrate> substrate);

    // Rings the view at the index and no other; none clears every ring.
    void ring(std::optional<std::int64_t> index, const std::vector<std::shared_ptr<BoxItemView>>&);
    void leaveKeyboardAccess();

    std::shared_ptr<BarPanelSubstrate> substrate_;
    std::optional<std::int64_t> focusedIndex_;
};

} // namespace vorlane
