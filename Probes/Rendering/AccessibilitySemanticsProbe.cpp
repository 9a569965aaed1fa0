#include "Probes/Rendering/AccessibilitySemanticsProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"

#include <chrono>
#include <cmath>
#include <string>

namespace vorlane::probes {

namespace {

constexpr std::string_view accessibilityTag = "AX-SEMANTICS";
constexpr int deepestLevel = 7;
constexpr double smallestTarget = 24.0;
// The bar window gets 8 seconds to show up, looked for every 250 milliseconds.
constexpr auto barWindowPoll = std::chrono::milliseconds(250);
constexpr int barWindowPolls = 32;
constexpr std::string_view noItemReason = "no item carried an item identifier";
constexpr std::string_view noSelectionReason = "no element reported a selected state";
constexpr std::string_view noDescendantReason = "the bar exposed no element below it";
constexpr std::string_view noImageReason = "no element below the bar had the image role";
constexpr std::string_view noChildReason = "the bar exposed no direct child";

bool empty(const std::optional<std::string>& text) {
    return !text || text->empty();
}

bool offersPress(const AccessibleElement& element) {
    for (const auto& action : element.actions) {
        if (action == "AXPress") {
            return true;
        }
    }
    return false;
}

bool isItem(const AccessibleElement& element) {
    if (!element.identifier) {
        return false;
    }
    return element.identifier->starts_with("vorlane.group.") ||
           element.identifier->starts_with("vorlane.child.");
}

std::string count(std::string_view name, std::size_t n) {
    return std::string(name) + "=" + std::to_string(n);
}

std::string coordinateList(const std::vector<double>& values) {
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += ", ";
        }
        text += std::to_string(static_cast<long long>(std::trunc(values[i])));
    }
    return text + "]";
}

// Item criteria measure nothing on a bar that exposes no item: an empty list would pass them.
void reportOverItems(ProbeReport& report, std::string_view criterion, std::size_t items,
                     std::size_t offending, std::string_view offendingName) {
    if (items == 0) {
        report.unmeasured(criterion, noItemReason);
        return;
    }
    report.criterion(criterion, offending == 0,
                     count("identified", items) + " " + count(offendingName, offending));
}

// `subjectMissing` is the reason when the bar gave the item criteria nothing to judge (no item,
// or no selected state): the run then ends unmeasured. A bar that shows no separate image, by
// contrast, is a sound bar; that criterion alone reads unmeasured and the run is judged on the
// rest.
void finish(ProbeReport& report, std::vector<std::string> failures,
            std::string_view subjectMissing = {}) {
    if (!failures.empty()) {
        std::string names;
        for (const auto& name : failures) {
            names += (names.empty() ? "" : ",") + name;
        }
        report.endWith("AX-SEMANTICS PROBE: FAIL " + names, 1);
        return;
    }
    if (!subjectMissing.empty()) {
        report.finishUnmeasured(accessibilityTag, subjectMissing);
        return;
    }
    report.endWith("AX-SEMANTICS PROBE: OK", 0);
}

platform::Task<void> waitAndJudge(ProbeRun run) {
    ProbeReport report(run.output);
    std::vector<AccessibleElement> windows;
    std::vector<const AccessibleElement*> found;
    for (int poll = 0; poll < barWindowPolls; ++poll) {
        windows = platform::readServedAccessibleWindows();
        found = barWindows(windows);
        if (!found.empty()) {
            break;
        }
        co_await probePause(*run.executor, barWindowPoll);
    }
    judgeAccessibilitySemantics(found, report);
}

} // namespace

const AccessibleElement* findAXElementWithIdentifier(const AccessibleElement& element,
                                                     std::string_view identifier, int depth) {
    if (element.identifier && *element.identifier == identifier) {
        return &element;
    }
    if (depth > deepestLevel) {
        return nullptr;
    }
    for (const auto& child : element.children) {
        if (const auto* found = findAXElementWithIdentifier(child, identifier, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<const AccessibleElement*> collectAXDescendants(const AccessibleElement& element,
                                                           int depth) {
    std::vector<const AccessibleElement*> collected;
    if (depth > deepestLevel) {
        return collected;
    }
    for (const auto& child : element.children) {
        collected.push_back(&child);
    }
    for (const auto& child : element.children) {
        const auto below = collectAXDescendants(child, depth + 1);
        collected.insert(collected.end(), below.begin(), below.end());
    }
    return collected;
}

std::vector<const AccessibleElement*> barWindows(const std::vector<AccessibleElement>& windows) {
    std::vector<const AccessibleElement*> kept;
    for (const auto& window : windows) {
        if (findAXElementWithIdentifier(window, barAccessibilityIdentifier, 0)) {
            kept.push_back(&window);
        }
    }
    return kept;
}

void judgeAccessibilitySemantics(const std::vector<const AccessibleElement*>& windows,
                                 ProbeReport& report) {
    report.criterion("ax-semantics-one-bar-window", windows.size() == 1,
                     count("count", windows.size()));
    const AccessibleElement* bar =
        windows.empty()
            ? nullptr
            : findAXElementWithIdentifier(*windows.front(), barAccessibilityIdentifier, 0);
    if (!bar) {
        auto failures = report.failures();
        failures.emplace_back("ax-semantics-bar-not-found");
        finish(report, std::move(failures));
        return;
    }

    report.criterion("ax-semantics-panel-name", !empty(bar->title) || !empty(bar->description),
                     "title=" + bar->title.value_or("-") +
                         " desc=" + bar->description.value_or("-"));

    const auto descendants = collectAXDescendants(*bar, 0);
    std::size_t unknown = 0;
    std::vector<const AccessibleElement*> items;
    std::size_t images = 0;
    std::size_t undescribed = 0;
    std::size_t selectedTrue = 0;
    std::size_t selectedFalse = 0;
    for (const auto* element : descendants) {
        unknown += element->role == "AXUnknown" ? 1 : 0;
        if (isItem(*element)) {
            items.push_back(element);
        }
        if (element->role == "AXImage") {
            ++images;
            undescribed += empty(element->description) ? 1 : 0;
        }
        if (element->identifier && element->selected) {
            (*element->selected ? selectedTrue : selectedFalse) += 1;
        }
    }
    // Counts of zero over an empty list would pass without having looked at anything.
    if (descendants.empty()) {
        report.unmeasured("ax-semantics-no-unknown-role", noDescendantReason);
    } else {
        report.criterion("ax-semantics-no-unknown-role", unknown == 0, count("count", unknown));
    }

    std::size_t unnamed = 0;
    std::size_t missingPress = 0;
    std::size_t undersized = 0;
    for (const auto* item : items) {
        unnamed += empty(item->title) && empty(item->description) ? 1 : 0;
        if (!offersPress(*item)) {
            ++missingPress;
        } else if (item->frame.size.width < smallestTarget &&
                   item->frame.size.height < smallestTarget) {
            ++undersized;
        }
    }
    reportOverItems(report, "ax-semantics-items-named", items.size(), unnamed, "unnamed");
    reportOverItems(report, "ax-semantics-items-actionable", items.size(), missingPress,
                    "missingPress");
    if (images == 0) {
        report.unmeasured("ax-semantics-images-decorative", noImageReason);
    } else {
        report.criterion("ax-semantics-images-decorative", undescribed == 0,
                         count("images", images) + " " + count("undescribed", undescribed));
    }

    const bool horizontal = !(bar->frame.size.height > bar->frame.size.width);
    std::vector<double> mains;
    bool ordered = true;
    for (const auto& child : bar->children) {
        const double main = horizontal ? child.frame.origin.x : child.frame.origin.y;
        ordered = ordered && (mains.empty() || mains.back() <= main);
        mains.push_back(main);
    }
    if (mains.empty()) {
        report.unmeasured("ax-semantics-child-order", noChildReason);
    } else {
        report.criterion("ax-semantics-child-order", ordered,
                         count("children", mains.size()) + " mains=" + coordinateList(mains));
    }

    const std::string selectionCounts =
        count("trueCount", selectedTrue) + " " + count("falseCount", selectedFalse);
    std::string_view subjectMissing = items.empty() ? noItemReason : std::string_view{};
    if (selectedTrue + selectedFalse == 0) {
        report.unmeasured("ax-semantics-active-state",
                          items.empty() ? noItemReason : noSelectionReason);
        if (subjectMissing.empty()) {
            subjectMissing = noSelectionReason;
        }
    } else {
        report.criterion("ax-semantics-active-state", selectedTrue > 0 && selectedFalse > 0,
                         selectionCounts);
    }
    reportOverItems(report, "ax-semantics-target-size", items.size(), undersized, "undersized");
    finish(report, report.failures(), subjectMissing);
}

void runAccessibilitySemanticsProbe(const ProbeRun& run) {
    platform::assertMainThread("runAccessibilitySemanticsProbe");
    platform::spawn(*run.executor, &waitAndJudge, run).detach();
}

} // namespace vorlane::probes
