// The outline and surface looks of user groups.
#include "Hosting/Interaction/GroupAppearanceStrategy.h"

#include "Platform/Faults/PlantedFault.h"

#include <optional>
#include <stdexcept>
#include <utility>

namespace vorlane {

// Draws group looks by copying the incoming attributes and changing the copy: the outline sets the
// border, the surface look sets the background. The surface look asks for the group's knobs on
// every decorate call, so a changed choice shows the next time the group is decorated, and it
// hands the work to its fallback when it finds no choice.
OutlineGroupAppearanceStrategy::OutlineGroupAppearanceStrategy(std::string id, CodableColor color,
                                                               double width)
    : id_(std::move(id)), color_(color), width_(width) {}

RenderAttributes OutlineGroupAppearanceStrategy::decorate(const RenderAttributes& attributes,
                                                          const std::string&) const {
    RenderAttributes decorated = attributes;
    decorated.border = CodableBorder{color_, width_};
    return decorated;
}

GroupSurfaceAppearanceStrategy::GroupSurfaceAppearanceStrategy(
    std::string id, KnobsLookup knobs, std::shared_ptr<const GroupAppearanceStrategy> unsetFallback)
    : id_(std::move(id)), knobs_(std::move(knobs)), unsetFallback_(std::move(unsetFallback)) {
    // Tests the members, since the parameters have already been moved from.
    if (!knobs_ || !unsetFallback_) {
        throw std::invalid_argument("a group surface look needs its knobs and a fallback look");
    }
}

RenderAttributes GroupSurfaceAppearanceStrategy::decorate(const RenderAttributes& attributes,
                                                          const std::string& groupIdentity) const {
    const SettingsBag bag = knobs_(groupIdentity);
    const auto text = [&bag](std::string_view key) -> std::optional<std::string> {
        const auto found = bag.values.find(std::string(key));
        return found == bag.values.end() ? std::nullopt : found->second.asText();
    };
    const auto chosen = text(GroupSurfaceKnob::choiceKey);
    if (!chosen) {
        return unsetFallback_->decorate(attributes, groupIdentity);
    }
    // Unlike a missing choice, this one bypasses the fallback, so the fallback's outline is not
    // added either.
    if (*chosen == "no-surface") {
        return attributes;
    }
    // Stays in force for a solid choice with a missing or unreadable colour, and for a choice this
    // code does not know. The colour knob is read for "solid" alone, so an unknown choice ignores
    // a stored colour.
    CodableColor colour = defaultSurfaceColor();
    if (*chosen == "solid") {
        if (const auto token = text(GroupSurfaceKnob::colorKey)) {
            if (const auto parsed = CodableColor::fromSettingsToken(*token)) {
                colour = *parsed;
            }
        }
    }
    RenderAttributes decorated = attributes;
    // Limited to "solid", so an unknown choice keeps its default fill even with the fault planted.
    if (*chosen == "solid" && platform::plantedFault(solidDropsFillFault)) {
        // The planted fault: the solid surface is drawn without its fill.
        return decorated;
    }
    decorated.background = colour;
    return decorated;
}

} // namespace vorlane
