// The record rules, the element-tree acceptance rule and the passes built on them.
#include "Hosting/World/WindowEnumeration.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <chrono>
#include <limits>

namespace vorlane {
namespace {

namespace ax = platform::accessibility_names;

// The comparison is made in 64-bit signed arithmetic, so a negative number fails instead of
// wrapping: 4294967295 fits, 4294967296 and -1 do not. Test this before narrowing to a window
// number.
bool fitsUnsigned32(std::int64_t value) {
    return value >= 0 && value <= std::numeric_limits<std::uint32_t>::max();
}

// Checks the range alone, so a negative process number within 32 bits passes.
bool fitsSigned32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() &&
           value <= std::numeric_limits<std::int32_t>::max();
}

} // namespace

// An identifier carried by the entry wins without a look at the process, so a window can belong to
// another application than its process. Only without one is the workspace asked, and then the
// process number must be present and fit 32 bits.
std::optional<std::string> windowApplicationID(const platform::WindowListEntry& entry,
                                               const platform::Workspace& workspace) {
    if (entry.ownerApplicationID) {
        return entry.ownerApplicationID;
    }
    if (!entry.ownerPID || !fitsSigned32(*entry.ownerPID)) {
        return std::nullopt;
    }
    const auto application =
        workspace.runningApplication(static_cast<std::int32_t>(*entry.ownerPID));
    return application ? application->bundleID : std::nullopt;
}

bool isHelperWindowSubrole(std::string_view subrole) {
    return std::find(helperWindowSubroles.begin(), helperWindowSubroles.end(), subrole) !=
           helperWindowSubroles.end();
}

WindowEnumeration::WindowEnumeration(platform::DesktopServices desktop)
    : desktop_(std::move(desktop)) {}

// The first failed check drops the entry. The entry's own fields are tested first, so surfaces on
// other layers never cost a process lookup.
std::optional<CGWindowRecord>
WindowEnumeration::record(const platform::WindowListEntry& entry) const {
    if (!entry.layer || *entry.layer != 0) {
        return std::nullopt;
    }
    if (!entry.number || !fitsUnsigned32(*entry.number)) {
        return std::nullopt;
    }
    if (!entry.ownerPID || !fitsSigned32(*entry.ownerPID)) {
        return std::nullopt;
    }
    const auto pid = static_cast<std::int32_t>(*entry.ownerPID);
    // Needed even when the entry names its own application: windowApplicationID then skips the
    // workspace, and a process that is not running would still get a record.
    if (!desktop_.workspace->runningApplication(pid)) {
        return std::nullopt;
    }
    const auto application = windowApplicationID(entry, *desktop_.workspace);
    if (!application) {
        return std::nullopt;
    }
    return CGWindowRecord{static_cast<std::uint32_t>(*entry.number), pid, *application,
                          entry.name.value_or(std::string())};
}

std::vector<CGWindowRecord> WindowEnumeration::onScreenRecords() {
    platform::assertMainThread("WindowEnumeration.onScreenRecords");
    std::vector<CGWindowRecord> records;
    const auto list = desktop_.windowServer->windowList(platform::WindowListScope::onScreen);
    // An unreadable list gives the same empty result as an empty one; callers cannot tell them
    // apart.
    if (!list) {
        return records;
    }
    for (const auto& entry : *list) {
        if (auto parsed = record(entry)) {
            records.push_back(std::move(*parsed));
        }
    }
    return records;
}

// Searches the raw list rather than the records, so windows on any layer are found. The first
// entry with the number decides: if its process number is missing or out of range, the answer is
// absent and the search ends.
std::optional<std::int32_t> WindowEnumeration::ownerPID(std::uint32_t windowID) const {
    const auto list = desktop_.windowServer->windowList(platform::WindowListScope::all);
    if (!list) {
        return std::nullopt;
    }
    for (const auto& entry : *list) {
        if (entry.number && *entry.number == static_cast<std::int64_t>(windowID)) {
            if (!entry.ownerPID || !fitsSigned32(*entry.ownerPID)) {
                return std::nullopt;
            }
            return static_cast<std::int32_t>(*entry.ownerPID);
        }
    }
    return std::nullopt;
}

void WindowEnumeration::ensureMessagingTimeout() {
    if (!timeoutSet_) {
        // The flag belongs to the instance, so one request serves both surveyAXWindows and
        // focusedWindow, whichever runs first.
        timeoutSet_ = true;
        desktop_.accessibility->setMessagingTimeout(std::chrono::milliseconds(500));
    }
}

std::optional<std::uint32_t>
WindowEnumeration::cgWindowID(const platform::AccessibilityElement& element) const {
    const auto number = desktop_.accessibility->windowNumber(element);
    // Zero is folded into absent so that surveyAXWindows skips such elements; otherwise they would
    // overwrite one another under the single key 0.
    if (!number || *number == 0) {
        return std::nullopt;
    }
    return number;
}

// Absent and empty mean different things. After a failed read windowQualities leaves the
// application's windows out, while a readable but empty list gives an empty survey and its records
// are graded non-standard.
std::optional<AccessibilitySurvey> WindowEnumeration::surveyAXWindows(std::int32_t pid) {
    ensureMessagingTimeout();
    auto& accessibility = *desktop_.accessibility;
    const auto application = accessibility.applicationElement(pid);
    const auto value = accessibility.attribute(application, ax::windows);
    if (!value) {
        return std::nullopt;
    }
    // The pointer leads into `value`, which must outlive the loop below. An attribute of another
    // type counts as unreadable.
    const auto* elements = std::get_if<std::vector<platform::AccessibilityElement>>(&*value);
    if (!elements) {
        return std::nullopt;
    }
    AccessibilitySurvey survey;
    for (const auto& element : *elements) {
        const auto number = cgWindowID(element);
        if (!number) {
            continue;
        }
        // If two elements report one number, the later replaces the earlier here and in the
        // subroles, so both maps describe the same element.
        survey.elementsByID[*number] = element;
        // Stays absent when the subrole is unreadable or not text, and is stored that way, because
        // the fallback below accepts windows of unknown subrole.
        std::optional<std::string> subrole;
        if (const auto read = accessibility.attribute(element, ax::subrole)) {
            if (const auto* text = std::get_if<std::string>(&*read)) {
                subrole = *text;
            }
        }
        survey.subrolesByID[*number] = std::move(subrole);
    }
    // An application that marks any window as standard has only those accepted; one that never
    // does keeps every window but the helper kinds.
    for (const auto& [number, subrole] : survey.subrolesByID) {
        if (subrole && *subrole == ax::standardWindow) {
            survey.acceptedIDs.insert(number);
        }
    }
    // Windows 11 (standard), 12 (no subrole) and 13 (AXSystemDialog) give 11 alone. Without 11 the
    // first loop accepts nothing, and this one gives 12.
    if (survey.acceptedIDs.empty()) {
        for (const auto& [number, subrole] : survey.subrolesByID) {
            if (!subrole || !isHelperWindowSubrole(*subrole)) {
                survey.acceptedIDs.insert(number);
            }
        }
    }
    return survey;
}

std::vector<std::pair<std::int32_t, std::vector<CGWindowRecord>>>
WindowEnumeration::groupByOwner(const std::vector<CGWindowRecord>& records) {
    std::vector<std::pair<std::int32_t, std::vector<CGWindowRecord>>> groups;
    std::unordered_map<std::int32_t, std::size_t> indexByPID;
    for (const auto& record : records) {
        // The size is taken before the group is appended, so it is the new group's position.
        // Owners 7, 9, 7 get positions 0, 1 and 0: two records under 7, one under 9.
        const auto [found, inserted] = indexByPID.try_emplace(record.ownerPID, groups.size());
        if (inserted) {
            groups.emplace_back(record.ownerPID, std::vector<CGWindowRecord>{});
        }
        groups[found->second].second.push_back(record);
    }
    return groups;
}

std::unordered_map<WindowIdentityKey, WindowQuality> WindowEnumeration::windowQualities() {
    platform::assertMainThread("WindowEnumeration.windowQualities");
    std::unordered_map<WindowIdentityKey, WindowQuality> qualities;
    IdentityElementCache fresh;
    for (const auto& [pid, records] : groupByOwner(onScreenRecords())) {
        const auto survey = surveyAXWindows(pid);
        // An unreadable application is left out rather than graded, so WorldModel::applyQuality
        // keeps whatever grade its windows already had.
        if (!survey) {
            continue;
        }
        for (const auto& record : records) {
            WindowIdentityKey key{record.ownerBundleID, record.cgWindowID};
            if (survey->acceptedIDs.count(record.cgWindowID) != 0) {
                if (const auto element = survey->elementsByID.find(record.cgWindowID);
                    element != survey->elementsByID.end()) {
                    fresh.elementsByKey[key] = element->second;
                }
                qualities[std::move(key)] = WindowQuality::standard;
            } else {
                // Reached also by a window that the element tree does not list at all.
                qualities[std::move(key)] = WindowQuality::nonStandard;
            }
        }
    }
    // Replaces everything, so elements of applications whose survey failed in this pass are
    // dropped too.
    cache_ = std::move(fresh);
    return qualities;
}

// Leaves the element cache alone, so a pass over one application does not evict the elements of
// the others.
std::vector<AcceptedWindow>
WindowEnumeration::acceptedWindows(std::int32_t pid, const std::vector<CGWindowRecord>& records) {
    std::vector<AcceptedWindow> accepted;
    const auto survey = surveyAXWindows(pid);
    if (!survey) {
        return accepted;
    }
    for (const auto& record : records) {
        const auto element = survey->elementsByID.find(record.cgWindowID);
        if (element == survey->elementsByID.end() ||
            survey->acceptedIDs.count(record.cgWindowID) == 0) {
            continue;
        }
        std::string title = record.cgTitle;
        // The element is asked for a title only when the window list has none, which saves a
        // request for each named window. If that read fails, the window is still accepted,
        // untitled.
        if (title.empty()) {
            if (const auto read = desktop_.accessibility->attribute(element->second, ax::title)) {
                if (const auto* text = std::get_if<std::string>(&*read)) {
                    title = *text;
                }
            }
        }
        accepted.push_back(AcceptedWindow{record, std::move(title), element->second});
    }
    return accepted;
}

std::vector<AcceptedWindow> WindowEnumeration::acceptedWindows() {
    platform::assertMainThread("WindowEnumeration.acceptedWindows");
    std::vector<AcceptedWindow> all;
    for (const auto& [pid, records] : groupByOwner(onScreenRecords())) {
        auto accepted = acceptedWindows(pid, records);
        all.insert(all.end(), std::make_move_iterator(accepted.begin()),
                   std::make_move_iterator(accepted.end()));
    }
    rememberElements(all);
    return all;
}

// Pass the windows of all applications: whatever the list omits is lost from the cache.
void WindowEnumeration::rememberElements(const std::vector<AcceptedWindow>& windows) {
    IdentityElementCache fresh;
    for (const auto& window : windows) {
        fresh.elementsByKey[WindowIdentityKey{window.record.ownerBundleID,
                                              window.record.cgWindowID}] = window.element;
    }
    cache_ = std::move(fresh);
}

// Reads no element tree, so panels and other surfaces on layer 0 are included.
std::vector<std::uint32_t>
WindowEnumeration::onScreenWindowIDsForBundle(std::string_view bundleID) {
    std::vector<std::uint32_t> numbers;
    for (const auto& record : onScreenRecords()) {
        if (record.ownerBundleID == bundleID) {
            numbers.push_back(record.cgWindowID);
        }
    }
    return numbers;
}

// The acceptance rule is not applied, so a focused helper window is returned like any other.
std::optional<std::pair<std::uint32_t, std::string>> WindowEnumeration::focusedWindow() {
    const auto frontmost = desktop_.workspace->frontmostApplication();
    if (!frontmost || !frontmost->bundleID) {
        return std::nullopt;
    }
    ensureMessagingTimeout();
    auto& accessibility = *desktop_.accessibility;
    const auto application = accessibility.applicationElement(frontmost->pid);
    const auto value = accessibility.attribute(application, ax::focusedWindow);
    if (!value) {
        return std::nullopt;
    }
    const auto* element = std::get_if<platform::AccessibilityElement>(&*value);
    if (!element) {
        return std::nullopt;
    }
    const auto number = cgWindowID(*element);
    if (!number) {
        return std::nullopt;
    }
    // The focused window's own application, where the frontmost process runs several.
    if (const auto list = desktop_.windowServer->windowList(platform::WindowListScope::all)) {
        for (const auto& entry : *list) {
            if (entry.number == static_cast<std::int64_t>(*number) && entry.ownerApplicationID) {
                return std::make_pair(*number, *entry.ownerApplicationID);
            }
        }
    }
    return std::make_pair(*number, *frontmost->bundleID);
}

} // namespace vorlane
