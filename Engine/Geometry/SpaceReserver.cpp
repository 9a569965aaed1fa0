// The reserve decision and the clamp of one window out of the bar's zone.
#include "Engine/Geometry/SpaceReserver.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Scheduling/MainThread.h"

#include <chrono>
#include <utility>
#include <variant>

namespace vorlane {

namespace ReserveDecision {

bool isActive(bool configuredOn, BarPresenceMode presenceMode) {
    return configuredOn && presenceMode != BarPresenceMode::autoHide;
}

namespace {

bool overlapsEnough(const platform::Rect& intruderFrame, const platform::Rect& zone) {
    // Frames that do not meet are dismissed before an intersection is taken, so the size test
    // below sees only a real overlap.
    if (!intruderFrame.intersects(zone)) {
        return false;
    }
    const platform::Rect overlap = intruderFrame.intersection(zone);
    // Both directions must reach epsilon: an overlap 300 wide and 1.5 high does not count.
    // shouldReserve and clearance share this test, so they agree on what an intrusion is.
    return overlap.size.width >= epsilon && overlap.size.height >= epsilon;
}

} // namespace

bool shouldReserve(const platform::Rect& intruderFrame, const platform::Rect& zone, bool buttonDown,
                   bool userIntentional, bool respectsDeliberateDrag,
                   std::optional<double> secondsSinceLastClamp) {
    // A held button refuses whatever the settings say, while the user's mark counts only when
    // deliberate drags are respected.
    if (buttonDown || (userIntentional && respectsDeliberateDrag)) {
        return false;
    }
    // An absent time means no clamp is remembered. The comparison is strict, so at exactly 0.5
    // seconds the window may be clamped again.
    if (secondsSinceLastClamp && *secondsSinceLastClamp < hysteresis) {
        return false;
    }
    return overlapsEnough(intruderFrame, zone);
}

std::optional<platform::Rect> clearance(const platform::Rect& intruderFrame, const DockEdge& edge,
                                        const platform::Rect& zone) {
    if (!overlapsEnough(intruderFrame, zone)) {
        return std::nullopt;
    }
    // Standardizing makes width and height non-negative, which the low, high and length
    // comparisons below rely on.
    const platform::Rect window = intruderFrame.standardized();
    const platform::Rect cleared = BarGeometry::clearedFrame(window, edge, zone);
    const PhysicalEdge side = BarGeometry::physicalEdge(edge);
    const bool acrossX = side == PhysicalEdge::left || side == PhysicalEdge::right;
    // These read a frame along the axis that crosses the bar, x for a left or right bar and y
    // otherwise, so one set of rules serves all four edges.
    const auto low = [acrossX](const platform::Rect& r) { return acrossX ? r.minX() : r.minY(); };
    const auto high = [acrossX](const platform::Rect& r) { return acrossX ? r.maxX() : r.maxY(); };
    const auto length = [acrossX](const platform::Rect& r) {
        return acrossX ? r.width() : r.height();
    };
    if (length(cleared) >= epsilon) {
        return cleared;
    }
    // Nothing would be left of it: it goes out whole, to lie against the zone, unless it also
    // reaches off the screen's edge beyond the zone, where only throwing it about would clear it.
    const bool barAtFarEnd = side == PhysicalEdge::bottom || side == PhysicalEdge::right;
    // With y down, take a bottom zone from 900 to 980. A window from 910 to 970 stays within it
    // and is moved; one from 910 to 990 passes the outer edge at 980 and gets no frame.
    if (barAtFarEnd ? high(window) > high(zone) : low(window) < low(zone)) {
        return std::nullopt;
    }
    // Only the origin across the bar changes. The window from 910 to 970 lands at 900 - 60 = 840,
    // ending where the zone begins; for a left zone from 0 to 80, one from 10 to 70 lands at 80.
    platform::Rect moved = window;
    (acrossX ? moved.origin.x : moved.origin.y) =
        barAtFarEnd ? low(zone) - length(window) : high(zone);
    return moved;
}

} // namespace ReserveDecision

// The clock is held by reference and must outlive this object, while the two shared pointers keep
// their services alive.
SpaceReserver::SpaceReserver(std::shared_ptr<platform::Accessibility> accessibility,
                             std::shared_ptr<const platform::Workspace> workspace,
                             const platform::Clock& clock)
    : accessibility_(std::move(accessibility)), workspace_(std::move(workspace)), clock_(clock) {}

void SpaceReserver::markUserIntentional(std::uint32_t windowID) {
    // Marking twice is the same as marking once. Marks do not expire as clamp times do; they stay
    // until clearUserIntentional removes them.
    userIntentionalIDs_.insert(windowID);
}

void SpaceReserver::clearUserIntentional(std::uint32_t windowID) {
    userIntentionalIDs_.erase(windowID);
}

bool SpaceReserver::isUserIntentional(std::uint32_t windowID) const {
    return userIntentionalIDs_.count(windowID) != 0;
}

double SpaceReserver::now() const {
    // Only differences between two of these values carry meaning, since the clock's epoch is
    // arbitrary.
    return std::chrono::duration<double>(clock_.now().time_since_epoch()).count();
}

std::optional<std::string> SpaceReserver::readString(const platform::AccessibilityElement& element,
                                                     const char* name) const {
    const auto value = accessibility_->attribute(element, name);
    // The kind is checked before std::get, which would throw on a value of another kind; the other
    // readers do the same.
    if (!value || !std::holds_alternative<std::string>(*value)) {
        return std::nullopt;
    }
    return std::get<std::string>(*value);
}

std::optional<bool> SpaceReserver::readBool(const platform::AccessibilityElement& element,
                                            const char* name) const {
    const auto value = accessibility_->attribute(element, name);
    // Absent is kept apart from false. reserve compares the answer with true, so a flag that
    // cannot be read does not by itself stop a clamp.
    if (!value || !std::holds_alternative<bool>(*value)) {
        return std::nullopt;
    }
    return std::get<bool>(*value);
}

std::optional<platform::AccessibilityElement>
SpaceReserver::readElement(const platform::AccessibilityElement& element, const char* name) const {
    const auto value = accessibility_->attribute(element, name);
    if (!value || !std::holds_alternative<platform::AccessibilityElement>(*value)) {
        return std::nullopt;
    }
    return std::get<platform::AccessibilityElement>(*value);
}

std::optional<platform::Rect>
SpaceReserver::readFrame(const platform::AccessibilityElement& element) const {
    const auto position = accessibility_->attribute(element, positionKey);
    const auto size = accessibility_->attribute(element, sizeKey);
    // Position and size come from two separate reads, and both must succeed, because half a frame
    // cannot be judged against the zone.
    if (!position || !size || !std::holds_alternative<platform::Point>(*position) ||
        !std::holds_alternative<platform::Size>(*size)) {
        return std::nullopt;
    }
    return platform::Rect{std::get<platform::Point>(*position), std::get<platform::Size>(*size)};
}

std::optional<platform::AccessibilityElement> SpaceReserver::copyFocusedElement() const {
    platform::assertMainThread("SpaceReserver.copyFocusedElement");
    const auto frontmost = workspace_->frontmostApplication();
    if (!frontmost) {
        return std::nullopt;
    }
    const auto application = accessibility_->applicationElement(frontmost->pid);
    if (auto window = readElement(application, focusedSurfaceKey)) {
        return window;
    }
    // The fallback may be a control rather than a window; reserve turns such an element away by
    // its subrole.
    return readElement(application, focusedKey);
}

bool SpaceReserver::reserve(const platform::AccessibilityElement& element, std::uint32_t windowID,
                            bool buttonDown, const DockEdge& edge, const platform::Rect& zone,
                            bool respectsDeliberateDrag) {
    platform::assertMainThread("SpaceReserver.reserve");
    const auto subrole = readString(element, subroleKey);
    // Requires an exact match, so a window of another subrole, or one whose subrole cannot be
    // read, is left untouched.
    if (!subrole || *subrole != standardSubrole) {
        return false;
    }
    // A minimized window is not on the screen, and the frame of one the window manager is
    // placing is not where it comes to rest.
    if (readBool(element, fullscreenKey) == true || readBool(element, minimizedKey) == true ||
        readBool(element, settlingKey) == true) {
        return false;
    }
    const auto frame = readFrame(element);
    if (!frame) {
        return false;
    }
    // One instant serves the pruning, the age and the new stamp, so they cannot disagree about
    // whether the hysteresis has passed.
    const double instant = now();
    // Clamp times matter only within the hysteresis; older ones are forgotten, so a window
    // number reused by another window later starts with no history.
    std::erase_if(lastClampByID_, [&](const auto& entry) {
        return !(instant - entry.second < ReserveDecision::hysteresis);
    });
    std::optional<double> sinceLastClamp;
    // Entries that survive the pruning are younger than the hysteresis, so finding one makes
    // shouldReserve refuse.
    if (const auto found = lastClampByID_.find(windowID); found != lastClampByID_.end()) {
        sinceLastClamp = instant - found->second;
    }
    if (!ReserveDecision::shouldReserve(*frame, zone, buttonDown, isUserIntentional(windowID),
                                        respectsDeliberateDrag, sinceLastClamp)) {
        return false;
    }
    const auto clamped = ReserveDecision::clearance(*frame, edge, zone);
    // Without a clearing frame nothing is written or stamped, so the next call judges the window
    // afresh.
    if (!clamped) {
        return false;
    }
    // clearance works from the standardized frame, so the comparison does too; otherwise a mere
    // difference in notation would look like a change and cause a write.
    const platform::Rect read = frame->standardized();
    // Which writes happen depends on the edge. Shrinking away from a bottom or right bar keeps the
    // origin and writes only the size; from a top or left bar both change. A window moved out
    // whole keeps its size, so only its position is written.
    if (clamped->origin != read.origin) {
        accessibility_->setAttribute(element, positionKey,
                                     platform::AccessibilityValue{clamped->origin});
    }
    if (clamped->size != read.size) {
        accessibility_->setAttribute(element, sizeKey, platform::AccessibilityValue{clamped->size});
    }
    // Stamped whether or not the writes took effect, so a window that ignores them is tried again
    // only after the hysteresis, not on each call.
    lastClampByID_[windowID] = instant;
    return true;
}

} // namespace vorlane
