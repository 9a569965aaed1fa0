// Keeps other applications' windows out of the screen strip the bar reserves: given one window's
// element, reads its subrole, full-screen, minimized and settling states and its frame, decides
// whether it intrudes into the zone and may be moved, and if so shrinks it out of the zone (or
// moves it out, when nothing would be left of it) through the element. It leaves a window alone
// for a moment after clamping it, spares windows marked as placed by the user, and never touches
// a window the window manager is placing (one being minimized or restored, or taken into or out
// of full screen or maximized): the frame read then is one it passes through on its way, and a
// clamp would pin it there.
//
// Frames and zones are in the space of other applications' window frames: origin at the top
// left of the primary screen, y down (BarGeometry::reservedZone gives the zone).
#pragma once

#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Layout/DockEdge.h"
#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>

namespace vorlane {

namespace ReserveDecision {

// The least width and height, in points, an overlap must have to count.
inline constexpr double epsilon = 2.0;
// Seconds after a clamp during which the same window is left alone.
inline constexpr double hysteresis = 0.5;

// Reservation is configured on and the bar does not hide itself: an auto-hiding bar reserves
// nothing.
bool isActive(bool configuredOn, BarPresenceMode presenceMode);

// False while a button is down, for a window the user placed when deliberate drags are
// respected, and within the hysteresis after the last clamp; otherwise whether the window
// overlaps the zone by at least epsilon in both directions.
bool shouldReserve(const platform::Rect& intruderFrame, const platform::Rect& zone, bool buttonDown,
                   bool userIntentional, bool respectsDeliberateDrag,
                   std::optional<double> secondsSinceLastClamp);

// The frame that takes a window out of the zone by the least change, absent when it overlaps
// the zone by less than epsilon either way. The side facing the bar moves to the zone's inner
// edge and the far side stays. A window that would keep less than epsilon outside the zone is
// moved out whole instead, to lie against the zone's inner edge, when it lies within the zone
// across the bar; one that also reaches past the zone's outer edge is left alone, since no such
// move keeps it on the screen.
std::optional<platform::Rect> clearance(const platform::Rect& intruderFrame, const DockEdge& edge,
                                        const platform::Rect& zone);

} // namespace ReserveDecision

// Main thread only. Every read that fails, or answers a value of another kind, makes the window
// ineligible; writes are not checked. Nothing throws or logs.
class SpaceReserver final {
public:
    static constexpr const char* focusedKey = "AXFocusedUIElement";
    static constexpr const char* positionKey = "AXPosition";
    static constexpr const char* sizeKey = "AXSize";
    static constexpr const char* focusedSurfaceKey = "AXFocusedWindow";
    static constexpr const char* subroleKey = "AXSubrole";
    static constexpr const char* standardSubrole = "AXStandardWindow";
    static constexpr const char* fullscreenKey = "AXFullScreen";
    static constexpr const char* minimizedKey = "AXMinimized";
    static constexpr const char* settlingKey = "AXSettling";

    // The clock's monotonic time stamps the clamps.
    SpaceReserver(std::shared_ptr<platform::Accessibility> accessibility,
                  std::shared_ptr<const platform::Workspace> workspace,
                  const platform::Clock& clock);

    void markUserIntentional(std::uint32_t windowID);
    void clearUserIntentional(std::uint32_t windowID);
    bool isUserIntentional(std::uint32_t windowID) const;

    // The focused window of the frontmost application, else its focused element.
    std::optional<platform::AccessibilityElement> copyFocusedElement() const;

    // Clamps a standard window that is neither full screen, minimized nor settling and overlaps
    // `zone` by at least epsilon both ways out of it, unless a button is down, the window is
    // marked and deliberate drags are respected, or it was clamped within the hysteresis; the
    // frame it gets is ReserveDecision::clearance. Writes the position when it changes, then the
    // size when it changes: writing back a side that stays would pin the window to where this
    // read saw it. Answers whether it clamped.
    bool reserve(const platform::AccessibilityElement& element, std::uint32_t windowID,
                 bool buttonDown, const DockEdge& edge, const platform::Rect& zone,
                 bool respectsDeliberateDrag);

    // How many windows' clamp times are remembered: only those clamped within the hysteresis,
    // so that a window number the server hands out again is never taken for the old window.
    std::size_t rememberedClampCount() const { return lastClampByID_.size(); }

private:
    double now() const;
    std::optional<std::string> readString(const platform::AccessibilityElement& element,
                                          const char* name) const;
    std::optional<bool> readBool(const platform::AccessibilityElement& element,
                                 const char* name) const;
    std::optional<platform::AccessibilityElement>
    readElement(const platform::AccessibilityElement& element, const char* name) const;
    std::optional<platform::Rect> readFrame(const platform::AccessibilityElement& element) const;

    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<const platform::Workspace> workspace_;
    const platform::Clock& clock_;
    // Seconds of the monotonic clock at each window's last clamp.
    std::unordered_map<std::uint32_t, double> lastClampByID_;
    std::set<std::uint32_t> userIntentionalIDs_;
};

} // namespace vorlane
