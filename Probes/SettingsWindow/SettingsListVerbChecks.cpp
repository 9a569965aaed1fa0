/*
 * Drives the row menus of the extensions' and the saved groups' lists through their controls and
 * checks what the entries say and do. Each check builds a feed over shared live state, resolves
 * the controls for its list, compares menu titles, runs the entries' verbs and looks at the state
 * or rows that result. The order of steps matters, since verbs and toggles change what later menus
 * and rows show. Each result goes to the report as one line of facts, and the check returns
 * whether all its parts held.
 */
#include "Probes/SettingsWindow/SettingsListVerbChecks.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Hosting/Interaction/GroupMembershipExtension.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vorlane::probes::settings_list {

namespace {

// The expected menus are compared as whole lists, so a changed title, an additional entry or
// another order fails the check.
const std::vector<std::string> awaitingMenu{"Review and Consent\u2026", "Reveal in Directory",
                                            "Remove\u2026"};
const std::vector<std::string> signedMenu{"Reveal in Directory", "Remove\u2026"};
// The first entry stands for no choice made; the two after it are the titles that
// checkGroupRowVerbs offers through surfaceOptions.
const std::vector<std::string> groupMenu{"Group Outline (Default)", "Liquid Glass", "Solid Color",
                                         "Remove\u2026"};

std::vector<std::string> titlesOf(const std::vector<inspection::SettingsListMenuEntry>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.title);
    }
    return titles;
}

// The answer points into `items`, or is its end when no title matches, so callers keep the menu in
// a named variable while they use it.
std::vector<inspection::SettingsListMenuEntry>::const_iterator
titled(const std::vector<inspection::SettingsListMenuEntry>& items, const std::string& title) {
    return std::find_if(items.begin(), items.end(),
                        [&](const auto& item) { return item.title == title; });
}

// Answers a copy, so the row stays usable after the list it came from has gone or changed.
std::optional<SettingsListRow> rowWithID(const std::vector<SettingsListRow>& rows,
                                         const std::string& id) {
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const SettingsListRow& row) { return row.id == id; });
    return found == rows.end() ? std::nullopt : std::optional<SettingsListRow>(*found);
}

InstalledExtension addedRecord(std::string id, std::string name, std::optional<std::string> image,
                               bool userMayDisable) {
    InstalledExtension record;
    record.id = std::move(id);
    record.name = std::move(name);
    record.imageURL = std::move(image);
    record.trust = TrustClass::classA;
    record.isEnabled = true;
    record.userMayDisable = userMayDisable;
    record.status = ActivationStatus::active();
    return record;
}

} // namespace

// A missing row and a row without tags both answer no value; the emptiness test must come first,
// because back() on an empty list is undefined.
std::optional<std::string> chipText(const std::optional<SettingsListRow>& row) {
    return row && !row->tags.empty() ? std::optional<std::string>(row->tags.back().text)
                                     : std::nullopt;
}

// For the report line only: here a missing chip and an empty one look alike, which is why the
// comparison itself uses chipText.
std::string chipOf(const std::optional<SettingsListRow>& row) {
    return chipText(row).value_or("");
}

bool checkExtensionRowVerbs(const std::vector<InstalledExtension>& installed, ProbeReport& report) {
    platform::assertMainThread("checkExtensionRowVerbs");
    auto records = installed;
    // The two added records each lack one thing: the first has no image and so should offer no
    // reveal, the second may not be disabled and so should offer no removal.
    records.push_back(addedRecord("e.bundled", "Built-in Clock", std::nullopt, true));
    records.push_back(addedRecord("e.locked", "Core Bar", "/tmp/e.locked", false));
    auto host = std::make_shared<StubListHost>();
    for (const auto& record : records) {
        // These rows are made before anything is toggled. They are what consent and removal
        // answer, and later also the picture of each row before the toggle.
        host->rows.push_back(listRow(record));
    }
    auto live = std::make_shared<LiveInstall>();
    live->rows = records;

    auto feed = makeListFeed({}, {}, {}, {}, {});
    feed.installed = [live] {
        platform::assertMainThread("live install read");
        return live->rows;
    };
    // Writes go to the same LiveInstall that `installed` reads, so a read after a toggle sees the
    // new state. The host's rows are a separate list and stay as they were.
    feed.setExtensionEnabled = [live](bool enabled, const std::string& id) {
        live->setEnabled(enabled, id);
    };
    const auto controls = inspection::settingsListControls(
        ExtensionsManagerSettingsPage::listViewKey, std::move(feed), windowCallsOf(host));
    if (!controls) {
        report.fact("VERBS: resolved=false");
        return false;
    }

    std::string awaiting;
    std::string signedID;
    // Takes the first record of each kind from the caller's list, not from the one extended above,
    // so the two added records are never picked. A kind that is not found leaves its identifier
    // empty.
    for (const auto& record : installed) {
        if (record.canConsent() && awaiting.empty()) {
            awaiting = record.id;
        } else if (!record.canConsent() && signedID.empty()) {
            signedID = record.id;
        }
    }
    const auto awaitingTitles = titlesOf(controls->menuItems(awaiting));
    const auto signedTitles = titlesOf(controls->menuItems(signedID));
    const bool menu = awaitingTitles == awaitingMenu && signedTitles == signedMenu;
    const auto bundled = titlesOf(controls->menuItems("e.bundled"));
    const auto locked = titlesOf(controls->menuItems("e.locked"));
    const bool siblingGates = bundled == std::vector<std::string>{"Remove\u2026"} &&
                              locked == std::vector<std::string>{"Reveal in Directory"};
    // Runs the entries in menu order, which is also the order the log is compared in. An entry
    // without a verb is passed over.
    for (const auto& item : controls->menuItems(awaiting)) {
        if (item.verb) {
            (void)item.verb();
        }
    }
    // The log must match exactly, so a missing, repeated or misdirected call fails. It holds
    // everything since the host was made, so a window call made while merely building a menu would
    // fail it too.
    const bool dispatch =
        !awaiting.empty() &&
        host->calls == std::vector<std::string>{"consent:" + awaiting, "reveal:" + awaiting,
                                                "remove:" + awaiting};
    const auto before = rowWithID(host->rows, signedID);
    const auto toggled = controls->setToggle(signedID, false);
    const auto after = toggled ? rowWithID(*toggled, signedID) : std::nullopt;
    // Compares optional texts, so a chip that appears or goes away counts as a change just as a
    // new wording does.
    const bool chipsDiffer = chipText(before) != chipText(after);
    // Needs the row to come back in the toggle's own answer, switched off and with another chip;
    // no answer, or one without that row, fails.
    const bool toggleAdopts = after && !after->isOn && chipsDiffer;
    report.fact("VERBS: menu=" + truthText(menu) +
                " awaiting=" + std::to_string(awaitingTitles.size()) + " signed=" +
                std::to_string(signedTitles.size()) + " siblingGates=" + truthText(siblingGates) +
                " bundled=" + quotedTexts(bundled) + " locked=" + quotedTexts(locked) +
                " dispatch=" + truthText(dispatch) + " toggleAdopts=" + truthText(toggleAdopts) +
                " chip=\"" + chipOf(before) + "\"->\"" + chipOf(after) + "\"");
    return menu && siblingGates && dispatch && toggleAdopts;
}

bool checkGroupRowVerbs(const std::vector<GroupSettingsProjection::Row>& groups,
                        ProbeReport& report) {
    platform::assertMainThread("checkGroupRowVerbs");
    // The check needs one group to act on and a second to show that it is left alone. With fewer
    // it passes without writing a report line.
    if (groups.size() < 2) {
        return true;
    }
    const std::string first = groups[0].identityToken;
    const std::string second = groups[1].identityToken;
    auto support = std::make_shared<GroupMenuSupport>();
    // The support works on a copy, so `groups` keeps its full length for the count after the
    // removal.
    support->rows = groups;

    auto feed = makeListFeed({}, {}, {}, {}, {});
    feed.groupRows = [support] {
        platform::assertMainThread("group rows read");
        return support->rows;
    };
    feed.deleteGroup = [support](const std::string& token) { support->deleteGroup(token); };
    feed.groupSurfaceChoice = [support](const std::string& token) {
        return support->choice(token);
    };
    feed.setGroupSurfaceChoice = [support](const std::string& token,
                                           const std::optional<std::string>& choice) {
        support->setChoice(token, choice);
    };
    feed.surfaceOptions = [] {
        return std::vector<PickerOption>{{"Liquid Glass", "liquidGlass"}, {"Solid Color", "solid"}};
    };
    // No window calls are given: choices and removal for groups go through the feed's callbacks
    // set above.
    const auto controls = inspection::settingsListControls(
        GroupMembershipExtension::groupSettingsListViewKey, std::move(feed), std::nullopt);
    if (!controls) {
        report.fact("GROUP VERBS: resolved=false");
        return false;
    }
    const auto items = controls->menuItems(first);
    const auto titles = titlesOf(items);
    const bool menu = titles == groupMenu;
    // Must be read before any choice is made: only the default entry may be checked. The emptiness
    // test also guards begin() + 1; a menu of one entry leaves nothing for none_of to refuse.
    const bool unsetChecked =
        !items.empty() && items.front().checked &&
        std::none_of(items.begin() + 1, items.end(), [](const auto& item) { return item.checked; });
    {
        const auto again = controls->menuItems(first);
        const auto glass = titled(again, "Liquid Glass");
        if (glass != again.end() && glass->verb) {
            (void)glass->verb();
        }
    }
    // The menu is asked for anew, because the check marks in `items` and `again` were taken before
    // the choice was stored.
    const auto third = controls->menuItems(first);
    const auto glass = titled(third, "Liquid Glass");
    const bool targetChecked = glass != third.end() && glass->checked;
    // The second group must still have its default entry checked, which shows that the choice was
    // stored for the first token and not for the whole list.
    const auto sibling = controls->menuItems(second);
    const bool siblingUntouched = !sibling.empty() && sibling.front().checked;
    bool removed = false;
    {
        // Removal comes last, since it takes away the group that the steps above work on.
        const auto fourth = controls->menuItems(first);
        const auto remove = titled(fourth, "Remove\u2026");
        const auto answered =
            remove != fourth.end() && remove->verb ? remove->verb() : std::nullopt;
        // The count and the search work together: of three groups exactly two rows must remain,
        // none of them the first. The count alone would pass if the wrong group went, the search
        // alone if several did.
        removed = answered && answered->size() + 1 == groups.size() &&
                  std::none_of(answered->begin(), answered->end(),
                               [&](const SettingsListRow& row) { return row.id == first; });
    }
    report.fact("GROUP VERBS: menu=" + truthText(menu) + " unsetChecked=" +
                truthText(unsetChecked) + " targetChecked=" + truthText(targetChecked) +
                " siblingUntouched=" + truthText(siblingUntouched) +
                " removed=" + truthText(removed) + " items=" + quotedTexts(titles));
    return menu && unsetChecked && targetChecked && siblingUntouched && removed;
}

} // namespace vorlane::probes::settings_list
