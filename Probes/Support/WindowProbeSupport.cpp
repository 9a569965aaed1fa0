#include "Probes/Support/WindowProbeSupport.h"

#include "Platform/Desktop/Accessibility.h"

#include <algorithm>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <variant>

namespace vorlane {

namespace ax = platform::accessibility_names;

namespace {

// The application's element-tree windows; empty when they cannot be read. The request is bounded
// by the messaging time-out, so a hung application cannot stall a probe.
std::vector<platform::AccessibilityElement> elementWindows(const LiveDesktop& live,
                                                           std::int32_t pid) {
    live.windows->ensureMessagingTimeout();
    auto& accessibility = *live.desktop.accessibility;
    const auto value = accessibility.attribute(accessibility.applicationElement(pid), ax::windows);
    if (!value) {
        return {};
    }
    if (const auto* elements = std::get_if<std::vector<platform::AccessibilityElement>>(&*value)) {
        return *elements;
    }
    return {};
}

std::optional<std::string> textAttribute(const platform::Accessibility& accessibility,
                                         const platform::AccessibilityElement& element,
                                         std::string_view name) {
    const auto value = accessibility.attribute(element, name);
    if (!value) {
        return std::nullopt;
    }
    if (const auto* text = std::get_if<std::string>(&*value)) {
        return *text;
    }
    return std::nullopt;
}

} // namespace

bool WindowProbeSupport::axWindowBridgeAvailable(const LiveDesktop& live) {
    std::unordered_set<std::int32_t> owners;
    for (const auto& record : live.windows->onScreenRecords()) {
        if (!owners.insert(record.ownerPID).second) {
            continue;
        }
        for (const auto& element : elementWindows(live, record.ownerPID)) {
            if (live.windows->cgWindowID(element)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<ProbeWindow> WindowProbeSupport::currentSpaceWindows(const LiveDesktop& live) {
    std::vector<ProbeWindow> windows;
    for (const auto& accepted : live.windows->acceptedWindows()) {
        windows.push_back(
            ProbeWindow{accepted.record.cgWindowID, accepted.record.ownerBundleID, accepted.title});
    }
    // The element-tree pass walks owner by owner; the list reads in window-number order.
    std::stable_sort(
        windows.begin(), windows.end(),
        [](const ProbeWindow& a, const ProbeWindow& b) { return a.windowNumber < b.windowNumber; });
    return windows;
}

bool WindowProbeSupport::hasRawWindow(const LiveDesktop& live, const std::string& ownerBundleID) {
    return !live.windows->onScreenWindowIDsForBundle(ownerBundleID).empty();
}

std::vector<std::uint32_t> WindowProbeSupport::rawWindowIDs(const LiveDesktop& live,
                                                            const std::string& ownerBundleID) {
    std::vector<std::uint32_t> numbers;
    for (const auto& record : live.windows->onScreenRecords()) {
        if (record.ownerBundleID == ownerBundleID) {
            numbers.push_back(record.cgWindowID);
        }
    }
    return numbers;
}

std::map<std::uint32_t, std::optional<std::string>>
WindowProbeSupport::windowSubroles(const LiveDesktop& live, std::int32_t pid) {
    std::map<std::uint32_t, std::optional<std::string>> subroles;
    if (auto survey = live.windows->surveyAXWindows(pid)) {
        for (auto& [number, subrole] : survey->subrolesByID) {
            subroles.emplace(number, std::move(subrole));
        }
    }
    return subroles;
}

bool WindowProbeSupport::isHelperWindowSubrole(const std::optional<std::string>& subrole) {
    return subrole && vorlane::isHelperWindowSubrole(*subrole);
}

std::optional<std::string> WindowProbeSupport::axTitleOfFirstStandardWindow(const LiveDesktop& live,
                                                                            std::int32_t pid) {
    auto& accessibility = *live.desktop.accessibility;
    const auto windows = elementWindows(live, pid);
    if (windows.empty()) {
        return std::nullopt;
    }
    const auto standard =
        std::find_if(windows.begin(), windows.end(), [&](const platform::AccessibilityElement& e) {
            return textAttribute(accessibility, e, ax::subrole) == ax::standardWindow;
        });
    return textAttribute(accessibility, standard == windows.end() ? windows.front() : *standard,
                         ax::title);
}

std::vector<std::uint32_t> WindowProbeSupport::windowIDs(const LiveDesktop& live,
                                                         const std::string& spaceID) {
    return live.spaces->windowIDsWithFallback(spaceID);
}

std::vector<std::string> WindowProbeSupport::spaceEntryKeys(const LiveDesktop& live,
                                                            const std::string& spaceID) {
    const auto entry = live.spaces->spaceDictionary(spaceID);
    if (!entry) {
        return {};
    }
    // The window server's names for the entry's fields.
    const std::pair<bool, const char*> fields[] = {
        {entry->managedSpaceID.has_value(), "ManagedSpaceID"},
        {entry->type.has_value(), "type"},
        {entry->fullscreenWindowNumber.has_value(), "fs_wid"},
        {entry->ownerPID.has_value(), "pid"},
        {entry->id64.has_value(), "id64"},
        {entry->windows.has_value(), "Windows"},
    };
    std::vector<std::string> keys;
    for (const auto& [present, name] : fields) {
        if (present) {
            keys.emplace_back(name);
        }
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::vector<ProbeSpaceEntry> WindowProbeSupport::orderedSpaceEntries(const LiveDesktop& live) {
    std::vector<ProbeSpaceEntry> entries;
    for (auto& summary : live.spaces->spaceSummaries()) {
        entries.push_back(ProbeSpaceEntry{std::move(summary.id), summary.type, summary.isFullscreen,
                                          summary.fullscreenWindowID, summary.ownerPID});
    }
    return entries;
}

std::optional<std::string> WindowProbeSupport::currentSpaceID(const LiveDesktop& live) {
    return live.spaces->currentSpaceID();
}

std::vector<std::string> WindowProbeSupport::spaceIDs(const SpaceService& spaces,
                                                      std::uint32_t windowID) {
    return spaces.windowSpaces(windowID);
}

} // namespace vorlane
