/*
 * Builds short and tall list data in memory and wraps it in callbacks, so that list controls can
 * be run against known rows. Groups take one step more than the other lists: projectGroups turns
 * each fixture into a record and a shared set of present identities, and GroupSettingsProjection
 * makes the rows from both. makeListFeed copies the lists into its callbacks, so its answers stay
 * the same for the life of the feed. A check that needs state that changes puts its own callbacks
 * over single members of the feed, sharing a LiveInstall or GroupMenuSupport between reads and
 * writes.
 */
#include "Probes/SettingsWindow/SettingsListFixture.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace vorlane::probes::settings_list {

namespace {

// Every row is on and shows its control; the second line of text is set only for an app that is
// not running, so both row shapes occur in a list.
SettingsListRow focusRow(int n, bool notRunning) {
    SettingsListRow row;
    row.id = "app." + std::to_string(n);
    row.title = "App " + std::to_string(n);
    if (notRunning) {
        row.secondaryText = "Not running";
    }
    row.isOn = true;
    row.showsControl = true;
    return row;
}

InstalledExtension install(std::string id, std::string name, TrustClass trust, bool enabled,
                           ActivationStatus status) {
    InstalledExtension record;
    // The path is built from the identifier before the next line moves that string away; the other
    // way round it could come out as "/tmp/" alone.
    record.imageURL = "/tmp/" + id;
    record.id = std::move(id);
    record.name = std::move(name);
    record.trust = trust;
    record.isEnabled = enabled;
    record.userMayDisable = true;
    record.status = std::move(status);
    return record;
}

// The rows named, in the order named, each the first whose identifier matches.
template <class Row, class Key>
std::vector<Row> arranged(const std::vector<Row>& rows, const std::vector<std::string>& ids,
                          Key key) {
    std::vector<Row> answer;
    // The walk goes over the names, not the rows: a row that is not named is left out, and a name
    // given twice yields its row twice. With rows a, b, c the names c, x, a answer c, a.
    for (const auto& id : ids) {
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return key(row) == id; });
        if (found != rows.end()) {
            answer.push_back(*found);
        }
    }
    return answer;
}

} // namespace

InstalledExtension makeInstall(int n) {
    return install("e." + std::to_string(n), "Extension " + std::to_string(n), TrustClass::classA,
                   true, ActivationStatus::active());
}

GroupFixture makeGroup(int n) {
    return {"group:usergroup:" + std::to_string(n), "Group " + std::to_string(n), 2,
            n % 2 == 0 ? 2 : 0};
}

ListFixtures listFixtures() {
    ListFixtures fixtures;
    fixtures.sections = {{"left", "Left", "Built in", true}, {"right", "Right", "Windows", false}};
    fixtures.strategies = {{"s.one", "Overlap", true},
                           {"s.two", "Shrink icons", false},
                           {"s.three", "Remove labels", true}};
    // The three records differ in trust class and in status, and the last is also disabled, so one
    // short list covers several row states.
    fixtures.installs = {
        install("e.one", "Spaces", TrustClass::classA, true, ActivationStatus::active()),
        install("e.two", "Weather widget", TrustClass::classC, true,
                ActivationStatus::awaitingConsent()),
        install("e.three", "Clock", TrustClass::classB, false, ActivationStatus::inactive())};
    // One group is wholly on the bar (2 of 2), one partly (1 of 3) and one not at all (0 of 2).
    fixtures.groups = {{"group:usergroup:1", "Editors", 2, 2},
                       {"group:usergroup:2", "Split team", 3, 1},
                       {"group:usergroup:3", "Away", 2, 0}};
    for (int n = 1; n <= 4; ++n) {
        fixtures.focusRows.push_back(focusRow(n, n == 4));
    }
    // Counting starts at 1 because the number goes into identifiers and titles. With twelve rows,
    // focus rows 3, 6, 9 and 12 are not running, and the even strategies are on.
    for (int n = 1; n <= tallRows; ++n) {
        const auto number = std::to_string(n);
        fixtures.tallFocusRows.push_back(focusRow(n, n % 3 == 0));
        fixtures.tallSections.push_back({"s" + number, "Section " + number, "Built in", true});
        fixtures.tallStrategies.push_back({"s." + number, "Strategy " + number, n % 2 == 0});
        fixtures.tallInstalls.push_back(makeInstall(n));
        fixtures.tallGroups.push_back(makeGroup(n));
    }
    return fixtures;
}

std::vector<GroupSettingsProjection::Row> projectGroups(const std::vector<GroupFixture>& groups) {
    std::vector<UserGroupRecord> records;
    // One set serves all groups. Member identities start with their group's token, so groups with
    // different tokens do not mark each other's members as present.
    std::unordered_set<ItemIdentity> present;
    for (const auto& group : groups) {
        UserGroupRecord record;
        record.identityToken = group.token;
        record.name = group.name;
        for (int k = 1; k <= group.members; ++k) {
            record.memberIdentities.push_back({group.token + "." + std::to_string(k)});
        }
        // A fixture may ask for more present members than it has; the clamp keeps the index below
        // inside memberIdentities. A count of zero or less marks none.
        const int shown = std::min(group.present, group.members);
        for (int k = 0; k < shown; ++k) {
            // The index starts at 0 but member names at 1: for 3 members with 1 present, only
            // "<token>.1" goes in. The identity is copied here, before the record is moved into
            // the list.
            present.insert(record.memberIdentities[static_cast<std::size_t>(k)]);
        }
        records.push_back(std::move(record));
    }
    return GroupSettingsProjection::rows(records, present);
}

inspection::SettingsListFeed makeListFeed(std::vector<SectionOverviewRow> sections,
                                          std::vector<CompactionStrategyRow> strategies,
                                          std::vector<SettingsListRow> focusRows,
                                          std::vector<GroupSettingsProjection::Row> groupRows,
                                          std::vector<InstalledExtension> installs) {
    inspection::SettingsListFeed feed;
    // Each callback holds its own copy of its list and returns a fresh copy per call, so a caller
    // that edits an answer does not alter the next one.
    feed.sections = [sections] {
        platform::assertMainThread("settings list feed sections");
        return sections;
    };
    // Sections are matched by affinity, strategies below by id. The order asked for is not kept: a
    // later read of the sections still gives the captured order.
    feed.arrangeSections = [sections](const std::vector<std::string>& ids) {
        return arranged(sections, ids, [](const SectionOverviewRow& row) { return row.affinity; });
    };
    feed.strategies = [strategies] {
        platform::assertMainThread("settings list feed strategies");
        return strategies;
    };
    feed.reorderStrategies = [strategies](const std::vector<std::string>& ids) {
        return arranged(strategies, ids, [](const CompactionStrategyRow& row) { return row.id; });
    };
    feed.focusRows = [focusRows] {
        platform::assertMainThread("settings list feed focus rows");
        return focusRows;
    };
    feed.groupRows = [groupRows] {
        platform::assertMainThread("settings list feed groups");
        return groupRows;
    };
    feed.installed = [installs] {
        platform::assertMainThread("settings list feed installs");
        return installs;
    };
    // From here on the writes are empty and the surface reads answer no options and no choice. A
    // check that needs them to act must assign its own callbacks before handing the feed on.
    feed.setExtensionEnabled = [](bool, const std::string&) {};
    feed.surfaceOptions = [] { return std::vector<PickerOption>{}; };
    feed.groupSurfaceChoice = [](const std::string&) { return std::optional<std::string>{}; };
    feed.setGroupSurfaceChoice = [](const std::string&, const std::optional<std::string>&) {};
    feed.deleteGroup = [](const std::string&) {};
    return feed;
}

inspection::SettingsListWindowCalls windowCallsOf(const std::shared_ptr<StubListHost>& host) {
    inspection::SettingsListWindowCalls calls;
    // The callbacks share ownership of the host and read its rows when called, so rows filled in
    // after this function returns are still the ones answered.
    calls.consent = [host](const std::string& id) -> std::optional<std::vector<SettingsListRow>> {
        host->calls.push_back("consent:" + id);
        return host->rows;
    };
    calls.reveal = [host](const std::string& id) { host->calls.push_back("reveal:" + id); };
    calls.remove = [host](const std::string& id) -> std::optional<std::vector<SettingsListRow>> {
        host->calls.push_back("remove:" + id);
        return host->rows;
    };
    return calls;
}

void LiveInstall::setEnabled(bool enabled, const std::string& id) {
    // The loop does not stop at the first match, so records sharing an identifier all change
    // together; an unknown identifier changes nothing.
    for (auto& record : rows) {
        if (record.id != id) {
            continue;
        }
        record.version = std::nullopt;
        record.isEnabled = enabled;
        record.userMayDisable = true;
        record.status = enabled ? ActivationStatus::active() : ActivationStatus::inactive();
    }
}

void GroupMenuSupport::deleteGroup(const std::string& token) {
    std::erase_if(
        rows, [&](const GroupSettingsProjection::Row& row) { return row.identityToken == token; });
}

std::optional<std::string> GroupMenuSupport::choice(const std::string& token) const {
    const auto found = choices.find(token);
    // The lookup uses find, which adds no entry for an unknown token; a group without a choice
    // stays absent from the map.
    return found == choices.end() ? std::nullopt : std::optional<std::string>(found->second);
}

void GroupMenuSupport::setChoice(const std::string& token,
                                 const std::optional<std::string>& choice) {
    // The test is whether a choice was given, not what it says: an empty string would be stored as
    // a choice, while no value removes the entry, so that choice() answers none again.
    if (choice) {
        choices[token] = *choice;
    } else {
        choices.erase(token);
    }
}

} // namespace vorlane::probes::settings_list
