// Which of the desktop's windows count as real windows of an application. Joins the window list
// (cheap, but it lists every surface: panels, sheets, auxiliary windows) with each application's
// element tree (one read per application), and accepts a window when both agree it is an
// ordinary window. Keeps the elements of the windows it accepted, so verbs on a window can act
// without walking the tree again.
#pragma once

#include "Hosting/World/WindowIdentityKey.h"
#include "Hosting/World/WindowQuality.h"
#include "Platform/Desktop/DesktopServices.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

// The application a window of the list belongs to: the one the desktop names for the window
// itself, else its owning process's; absent when neither has an identifier.
std::optional<std::string> windowApplicationID(const platform::WindowListEntry& entry,
                                               const platform::Workspace& workspace);

// One window of the on-screen window list.
struct CGWindowRecord {
    std::uint32_t cgWindowID = 0;
    std::int32_t ownerPID = 0;
    std::string ownerBundleID;
    // Empty when the list carries no name.
    std::string cgTitle;

    bool operator==(const CGWindowRecord&) const = default;
};

// A window the element-tree rule accepted, with its resolved title and its element.
struct AcceptedWindow {
    CGWindowRecord record;
    std::string title;
    platform::AccessibilityElement element;

    bool operator==(const AcceptedWindow&) const = default;
};

// One application's windows as its element tree lists them, and the numbers the rule accepts.
struct AccessibilitySurvey {
    std::unordered_map<std::uint32_t, platform::AccessibilityElement> elementsByID;
    std::unordered_map<std::uint32_t, std::optional<std::string>> subrolesByID;
    std::unordered_set<std::uint32_t> acceptedIDs;
};

// The elements of the windows the last full pass accepted. Each full pass replaces the whole
// dictionary, so a closed window leaves it at the next pass; a miss is normal.
struct IdentityElementCache {
    std::unordered_map<WindowIdentityKey, platform::AccessibilityElement> elementsByKey;
};

// The subroles that never count as ordinary windows.
inline constexpr std::array<std::string_view, 2> helperWindowSubroles = {"AXSystemDialog",
                                                                         "AXSystemFloatingWindow"};

bool isHelperWindowSubrole(std::string_view subrole);

// Main thread only. Nothing throws: every failure of the desktop shrinks a result. One instance
// per desktop, shared by whoever reads windows through it, so its element cache is shared too.
class WindowEnumeration final {
public:
    explicit WindowEnumeration(platform::DesktopServices desktop);

    // The window list's on-screen windows that make records, in list order.
    std::vector<CGWindowRecord> onScreenRecords();
    // One entry read by the record rules: layer 0, a window number, an owner process that runs
    // with an application identifier.
    std::optional<CGWindowRecord> record(const platform::WindowListEntry& entry) const;
    // The owner of a window, on screen or not.
    std::optional<std::int32_t> ownerPID(std::uint32_t windowID) const;
    // One application's element-tree windows; absent when its window list cannot be read.
    std::optional<AccessibilitySurvey> surveyAXWindows(std::int32_t pid);
    // Every on-screen window of every readable application, standard or not; refreshes the
    // element cache with the standard ones.
    std::unordered_map<WindowIdentityKey, WindowQuality> windowQualities();
    // The given records of one application that the rule accepts, in the given order.
    std::vector<AcceptedWindow> acceptedWindows(std::int32_t pid,
                                                const std::vector<CGWindowRecord>& records);
    // The accepted windows of all applications; refreshes the element cache.
    std::vector<AcceptedWindow> acceptedWindows();
    void rememberElements(const std::vector<AcceptedWindow>& windows);
    std::vector<std::uint32_t> onScreenWindowIDsForBundle(std::string_view bundleID);
    // (window number, application identifier) of the frontmost application's focused window.
    std::optional<std::pair<std::uint32_t, std::string>> focusedWindow();
    // The window number of a window element; absent when it cannot be told or is 0.
    std::optional<std::uint32_t> cgWindowID(const platform::AccessibilityElement& element) const;

    const IdentityElementCache& elementCache() const { return cache_; }

    // Before the first element-tree request of anything that reads through this desktop: bound
    // how long one hung application can hold a pass or a verb up. Once per desktop.
    void ensureMessagingTimeout();

private:
    // The records grouped by owner, groups in order of first appearance, list order inside.
    static std::vector<std::pair<std::int32_t, std::vector<CGWindowRecord>>>
    groupByOwner(const std::vector<CGWindowRecord>& records);

    platform::DesktopServices desktop_;
    IdentityElementCache cache_;
    bool timeoutSet_ = false;
};

} // namespace vorlane
