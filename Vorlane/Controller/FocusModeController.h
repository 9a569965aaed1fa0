// The bar controller's side of Focus mode: it reacts to application activations through the
// launch rule, works out which processes stay on screen, has FocusBehavior show and hide them,
// resizes the kept windows when asked to, feeds the concealed mark and the never-hide list, and
// runs the peeks (pointing at a hidden application's item, or holding a modifier key).
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Hosting/Settings/FocusExclusionRows.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Events.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

// What Focus mode reads of the bar and asks of it. Every member may be empty: an empty reader
// answers nothing (or the empty list), an empty action does nothing.
struct FocusModeHost {
    // The focus extension's stored text for a key.
    std::function<std::optional<std::string>(const std::string& key)> setting;
    // Records a write of one of the focus extension's settings and applies it.
    std::function<void(const std::string& key, const std::string& value)> writeSetting;
    // Every user group's members, in the store's order.
    std::function<std::vector<std::vector<ItemIdentity>>()> groupMembers;
    // A coalesced redraw of the bar, so the concealed marks follow.
    std::function<void()> requestRedraw;
    // Where kept windows are resized into (top-left origin, y down), and along which axis the
    // bar's orientation divides it.
    std::function<platform::Rect()> availableArea;
    std::function<MaximizeFrame::SplitAxis()> splitAxis;
    // The identity of the bar item under a screen point (bottom-left origin), if any.
    std::function<std::optional<ItemIdentity>(platform::Point)> itemAt;
    // The pointer on screen (bottom-left origin).
    std::function<platform::Point()> pointerLocation;
};

// Main thread only.
class FocusModeController final : public std::enable_shared_from_this<FocusModeController> {
public:
    static std::shared_ptr<FocusModeController>
    create(std::shared_ptr<platform::Workspace> workspace, std::shared_ptr<FocusBehavior> behavior,
           FocusModeHost host);
    ~FocusModeController();
    FocusModeController(const FocusModeController&) = delete;
    FocusModeController& operator=(const FocusModeController&) = delete;

    bool isEnabled() const;
    const FocusBehavior& behavior() const { return *behavior_; }

    // A launch notice: the next activation consults the launch rule for this process.
    void setJustLaunchedPID(std::int32_t pid);
    // An activation notice, also of an application a peek shows: that one is focused for good.
    void focusApplicationActivated(std::int32_t pid);
    // Focus mode with that process (or none) as the focused one: reveal the kept ones, hide the
    // others, redraw, and resize when maximizing.
    void applyFocus(std::optional<std::int32_t> pid);
    // applyFocus for the frontmost application, or none.
    void applyToFrontmost();
    // Shows every application Focus mode hid and forgets them (Focus mode turned off, the
    // program quitting); then redraws.
    void disable();
    // The processes kept on screen when `pid` has focus: it, and every running application
    // whose bundle identifier the unit, the never-hide list or the visible set keeps; with no
    // focused process, those of the never-hide list and the visible set.
    std::set<std::int32_t> keepPIDs(std::optional<std::int32_t> pid) const;

    // Empty while Focus mode is off; otherwise the running applications it hid.
    std::set<std::string> concealedBundleIDs() const;
    // The never-hide list; a change written and not yet in the store counts already.
    std::set<std::string> excludedBundleIDs() const;
    std::vector<SettingsListRow> exclusionRows() const;
    void setExclusion(const std::string& bundleID, bool excluded);

    // The verbs: grow the visible set by the item's application and apply again (only while
    // Focus mode is on); put the item's application into the never-hide list or take it out.
    void addToVisibleSet(const ItemIdentity& identity);
    void toggleNeverHide(const ItemIdentity& identity);

    // Ends a peek in progress and watches the current peek trigger.
    void installPeekMonitors();
    // After a whole configuration was applied: watches the peek trigger afresh, then applies
    // Focus mode to the frontmost application when it is on, or shows everything when it is off.
    void reapply();
    // Ends a peek in progress and stops watching.
    void removePeekMonitors();
    void handleHoverPeek(platform::Point location);
    void handlePeekModifier(bool held);

    // Whether a monitor of other programs' events watches for the peek trigger.
    bool watchesPeekTrigger() const { return peekMonitor_ != nullptr; }
    bool isPeeking() const { return isPeeking_; }
    std::optional<std::int32_t> hoverPeekPID() const { return hoverPeekPID_; }
    std::optional<std::int32_t> lastFocusedPID() const { return lastFocusedPID_; }
    // Where kept windows are resized into, as the host reads it now; empty without a reader.
    platform::Rect availableArea() const;

private:
    FocusModeController(std::shared_ptr<platform::Workspace> workspace,
                        std::shared_ptr<FocusBehavior> behavior, FocusModeHost host);

    std::optional<std::string> setting(std::string_view key) const;
    std::optional<std::int32_t> runningApplicationPID(const std::string& bundleID) const;
    void endPeek();
    void maximize(std::optional<std::int32_t> pid, const std::set<std::int32_t>& kept);

    std::shared_ptr<platform::Workspace> workspace_;
    std::shared_ptr<FocusBehavior> behavior_;
    FocusModeHost host_;
    std::set<std::string> visibleSet_;
    // The never-hide list as last written: the settings write lands in the store on a later
    // turn, and what is read before then must already show it.
    mutable std::optional<std::string> pendingExclusions_;
    std::optional<std::int32_t> justLaunchedPID_;
    std::optional<std::int32_t> lastFocusedPID_;
    bool isPeeking_ = false;
    std::optional<std::int32_t> hoverPeekPID_;
    std::uint64_t peekFlag_ = 0;
    std::shared_ptr<platform::Disposable> peekMonitor_;
    std::shared_ptr<platform::Disposable> peekLocalMonitor_;
};

} // namespace vorlane
