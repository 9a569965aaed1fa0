// The application verbs' table.
#include "Hosting/Verbs/ApplicationVerb.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Json/RawTextTable.h"

namespace vorlane {

namespace {

// Keeps the fixed facts of the verbs in static tables and answers questions about names,
// capability keys, menu titles, order and dividers from them. Menu rows are found by the enum's
// numeric value, while names go through a two-way text table. The visibility functions at the end
// walk all() to turn stored settings into a set of shown verbs, and that set into the keys of rows
// to hide.
struct VerbRow {
    std::string title;
    std::int64_t order;
    bool separated;
    bool whenHidden;
    bool whenVisible;
};

// Built on the first call and shared by rawValue() and parse(), so the two directions cannot drift
// apart. These texts also end up in capability keys and settings keys, so changing one changes
// both.
const platform::RawTextTable<ApplicationVerb>& rawTable() {
    static const platform::RawTextTable<ApplicationVerb> table(
        "ApplicationVerb", {{ApplicationVerb::hide, "hide"},
                            {ApplicationVerb::show, "show"},
                            {ApplicationVerb::hideOthers, "hideOthers"},
                            {ApplicationVerb::showInFinder, "showInFinder"},
                            {ApplicationVerb::showAllWindows, "showAllWindows"},
                            {ApplicationVerb::quit, "quit"},
                            {ApplicationVerb::forceQuit, "forceQuit"}});
    return table;
}

// Indexes by enum value with no range check, so the rows must stay in declaration order:
// showAllWindows is 4 and lands on "Show All Windows" with order 13. A verb added to the enum
// needs its row at the same position.
const VerbRow& row(ApplicationVerb verb) {
    static const VerbRow rows[] = {
        {"Hide", 10, false, false, true},
        {"Show", 10, false, true, false},
        {"Hide Others", 11, false, true, true},
        {"Show in Files", 12, false, true, true},
        {"Show All Windows", 13, false, true, true},
        {"Quit", 14, false, true, true},
        {"Force Quit", 15, true, true, true},
    };
    return rows[static_cast<int>(verb)];
}

} // namespace

namespace ApplicationVerbs {

const std::vector<ApplicationVerb>& all() {
    static const std::vector<ApplicationVerb> verbs{
        ApplicationVerb::hide,         ApplicationVerb::show,           ApplicationVerb::hideOthers,
        ApplicationVerb::showInFinder, ApplicationVerb::showAllWindows, ApplicationVerb::quit,
        ApplicationVerb::forceQuit};
    return verbs;
}

const std::string& rawValue(ApplicationVerb verb) {
    return rawTable().toString(verb);
}

std::optional<ApplicationVerb> parse(std::string_view text) {
    return rawTable().parse(text);
}

std::string capabilityKey(ApplicationVerb verb) {
    return std::string(capabilityPrefix) + rawValue(verb);
}

// The prefix test has to come first, since substr throws when its start lies past the end of a
// shorter key. "app.vorlane.applicationverbs.quit" leaves "quit" to parse.
std::optional<ApplicationVerb> fromCapabilityKey(std::string_view key) {
    if (!key.starts_with(capabilityPrefix)) {
        return std::nullopt;
    }
    return parse(key.substr(capabilityPrefix.size()));
}

const std::string& menuTitle(ApplicationVerb verb) {
    return row(verb).title;
}

std::int64_t menuOrder(ApplicationVerb verb) {
    return row(verb).order;
}

bool precededBySeparator(ApplicationVerb verb) {
    // The verb is tested first, so the fault is consulted for Force Quit alone and other verbs go
    // straight to their row.
    if (verb == ApplicationVerb::forceQuit &&
        platform::plantedFault(forceQuitPackedAgainstQuitFault)) {
        return false;
    }
    return row(verb).separated;
}

bool appliesToHiddenApplication(ApplicationVerb verb, bool isHidden) {
    return isHidden ? row(verb).whenHidden : row(verb).whenVisible;
}

} // namespace ApplicationVerbs

std::string ApplicationVerbVisibility::configKey(ApplicationVerb verb) {
    return "show." + ApplicationVerbs::rawValue(verb);
}

ApplicationVerbVisibility ApplicationVerbVisibility::resolved(
    const std::function<std::optional<std::string>(ApplicationVerb)>& stored) {
    ApplicationVerbVisibility visibility;
    // A verb with nothing stored is inserted too, so a verb added to all() starts out shown.
    for (const auto verb : ApplicationVerbs::all()) {
        const auto value = stored(verb);
        if (!(value && *value == "false")) {
            visibility.shown.insert(verb);
        }
    }
    return visibility;
}

// The complement of `shown`: with just Quit switched off the result holds
// "app.vorlane.applicationverbs.quit", and with every verb on it is empty.
ItemMenuRowVisibility ApplicationVerbVisibility::rowVisibility() const {
    ItemMenuRowVisibility visibility;
    for (const auto verb : ApplicationVerbs::all()) {
        if (shown.count(verb) == 0) {
            visibility.hiddenRowKeys.insert(ApplicationVerbs::capabilityKey(verb));
        }
    }
    return visibility;
}

} // namespace vorlane
