// How the chrome of a user group is drawn: a thin outline, or a solid surface whose colour each
// group may choose in its own knobs (falling back to another look when the group chose none).
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderAttributes.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

class GroupAppearanceStrategy {
public:
    virtual ~GroupAppearanceStrategy() = default;

    virtual std::string id() const = 0;
    // The attributes of the group item named by its identity text, changed by this look.
    virtual RenderAttributes decorate(const RenderAttributes& attributes,
                                      const std::string& groupIdentity) const = 0;
};

// A border of the given colour and width; nothing else changes.
class OutlineGroupAppearanceStrategy final : public GroupAppearanceStrategy {
public:
    static constexpr std::string_view shippedID = "app.vorlane.groups.appearance.outline";
    // White at alpha 0.35.
    static CodableColor defaultColor() { return CodableColor{1.0, 1.0, 1.0, 0.35}; }

    OutlineGroupAppearanceStrategy(std::string id, CodableColor color, double width);

    std::string id() const override { return id_; }
    const CodableColor& color() const { return color_; }
    double width() const { return width_; }
    RenderAttributes decorate(const RenderAttributes& attributes,
                              const std::string& groupIdentity) const override;

private:
    std::string id_;
    CodableColor color_;
    double width_;
};

// The keys of a group's surface choice inside its knobs.
namespace GroupSurfaceKnob {
// "no-surface", "solid", or absent.
inline constexpr std::string_view choiceKey = "surface.choice";
// A colour settings token.
inline constexpr std::string_view colorKey = "surface.color";
} // namespace GroupSurfaceKnob

// A solid background of the group's chosen colour. A group that chose nothing (or stored a
// choice that is not text) gets the fallback look; "no-surface" keeps the item's own background;
// any other choice draws the chosen colour when it is "solid" with a readable colour, else the
// default dark surface.
class GroupSurfaceAppearanceStrategy final : public GroupAppearanceStrategy {
public:
    static constexpr std::string_view shippedID = "app.vorlane.groups.appearance.surface";
    // The planted fault: a solid surface loses its fill.
    static constexpr std::string_view solidDropsFillFault = "group-surface-solid-drops-fill";
    // Red, green and blue 0.12 at full alpha.
    static CodableColor defaultSurfaceColor() { return CodableColor{0.12, 0.12, 0.12, 1.0}; }

    using KnobsLookup = std::function<SettingsBag(const std::string& groupIdentity)>;

    // Throws std::invalid_argument for an empty lookup or a null fallback.
    GroupSurfaceAppearanceStrategy(std::string id, KnobsLookup knobs,
                                   std::shared_ptr<const GroupAppearanceStrategy> unsetFallback);

    std::string id() const override { return id_; }
    RenderAttributes decorate(const RenderAttributes& attributes,
                              const std::string& groupIdentity) const override;

private:
    std::string id_;
    KnobsLookup knobs_;
    std::shared_ptr<const GroupAppearanceStrategy> unsetFallback_;
};

} // namespace vorlane
