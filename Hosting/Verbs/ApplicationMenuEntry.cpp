// Application menu entries and their filter.
#include "Hosting/Verbs/ApplicationMenuEntry.h"

namespace vorlane {

// Reads titles out of the entry variant, passes them to the header's template filter, and resolves
// both settings through one shared rule. The filter takes an empty title for a separator, so
// title() must go on returning an empty string for that case.
std::string ApplicationMenuEntry::title() const {
    if (const auto* leaf = as<Leaf>()) {
        return leaf->title;
    }
    if (const auto* submenu = as<Submenu>()) {
        return submenu->title;
    }
    return {};
}

namespace ApplicationMenuEntryFilter {

std::vector<ApplicationMenuEntry>
strippingDuplicateTitles(const std::vector<ApplicationMenuEntry>& entries,
                         const std::set<std::string>& matching) {
    // The template argument is spelled out because deduction would fail on the lambda, which is
    // not itself a std::function.
    return strippingDuplicateTitles<ApplicationMenuEntry>(
        entries, matching, [](const ApplicationMenuEntry& entry) { return entry.title(); });
}

} // namespace ApplicationMenuEntryFilter

namespace {

// A missing value, an empty one, "False" and "0" all count as on.
bool onUnlessFalse(const std::optional<std::string>& stored) {
    return !(stored && *stored == "false");
}

} // namespace

ApplicationMenuEntriesVisibility
ApplicationMenuEntriesVisibility::resolved(const std::optional<std::string>& stored) {
    return ApplicationMenuEntriesVisibility{onUnlessFalse(stored)};
}

ApplicationMenuDuplicateTitleVisibility
ApplicationMenuDuplicateTitleVisibility::resolved(const std::optional<std::string>& stored) {
    return ApplicationMenuDuplicateTitleVisibility{onUnlessFalse(stored)};
}

} // namespace vorlane
