// Item-menu row visibility and its settings rows.
#include "Hosting/Interaction/ItemMenuRowVisibility.h"

#include "Platform/Text/UnicodeText.h"

#include <iterator>
#include <type_traits>
#include <utility>

namespace vorlane {

// Turns stored settings into a set of hidden row keys and answers from that set whether a menu row
// is shown. configKey and the text form of rowKey are inverses, so the toggles that rows builds
// are bound to the same keys that resolved reads. Only hidden keys are kept, so a row key with no
// setting counts as shown. The descriptors supply wording for the settings rows and take no part
// in the hiding.
std::string ItemMenuRowDescriptor::primaryTitle() const {
    return titles.empty() ? rowKey : *titles.begin();
}

std::vector<std::string> ItemMenuRowDescriptor::alternateTitles() const {
    // The size test comes first because std::next on an empty set would step past its end.
    if (titles.size() < 2) {
        return {};
    }
    return std::vector<std::string>(std::next(titles.begin()), titles.end());
}

std::string ItemMenuRowVisibility::configKey(std::string_view rowKey) {
    return std::string(configKeyPrefix) + std::string(rowKey);
}

// "itemMenuRow.copy" gives "copy"; the bare prefix gives an empty row key, not none.
std::optional<std::string> ItemMenuRowVisibility::rowKey(std::string_view configKey) {
    if (!configKey.starts_with(configKeyPrefix)) {
        return std::nullopt;
    }
    return std::string(configKey.substr(configKeyPrefix.size()));
}

std::string ItemMenuRowVisibility::rowKey(const MenuEntry& entry) {
    return entry.action.visit([](const auto& action) -> std::string {
        // A Capability is named by its key. Any other alternative must have a commandID member or
        // this does not compile, so a new kind of action without one needs its own branch.
        if constexpr (std::is_same_v<std::decay_t<decltype(action)>, MenuAction::Capability>) {
            return action.key;
        } else {
            return action.commandID;
        }
    });
}

bool ItemMenuRowVisibility::shows(std::string_view key) const {
    return hiddenRowKeys.count(std::string(key)) == 0;
}

bool ItemMenuRowVisibility::shows(const MenuEntry& entry) const {
    return shows(rowKey(entry));
}

ItemMenuRowVisibility ItemMenuRowVisibility::resolved(
    const std::vector<std::string>& bagKeys,
    const std::function<std::optional<std::string>(const std::string& key)>& stored) {
    ItemMenuRowVisibility visibility;
    for (const auto& key : bagKeys) {
        const auto row = rowKey(key);
        if (!row) {
            continue;
        }
        const auto value = stored(key);
        // The comparison is exact, so "False" or "0" leaves the row shown.
        if (value && *value == "false") {
            visibility.hiddenRowKeys.insert(*row);
        }
    }
    return visibility;
}

ItemMenuRowVisibility
ItemMenuRowVisibility::unionOf(const std::vector<ItemMenuRowVisibility>& visibilities) {
    // Starts with nothing hidden, so an empty list gives a visibility that shows every row.
    ItemMenuRowVisibility result;
    for (const auto& each : visibilities) {
        result.hiddenRowKeys.insert(each.hiddenRowKeys.begin(), each.hiddenRowKeys.end());
    }
    return result;
}

namespace ItemMenuRowSettingsRows {

namespace {

std::string quoted(const std::string& title) {
    return "\u201C" + title + "\u201D";
}

// "“A”", "“A” and “B”", "“A”, “B” and “C”".
std::string joinedInEnglish(const std::vector<std::string>& titles) {
    std::string text;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (index > 0) {
            // With three titles, index 1 is preceded by ", " and index 2, the last, by " and ".
            text += index + 1 == titles.size() ? " and " : ", ";
        }
        text += quoted(titles[index]);
    }
    return text;
}

} // namespace

std::vector<SettingsRow> rows(const std::vector<ItemMenuRowDescriptor>& descriptors) {
    std::vector<SettingsRow> result;
    for (const auto& descriptor : descriptors) {
        const std::string primary = descriptor.primaryTitle();
        std::vector<std::string> keywords{"item menu", "context menu", "right-click",
                                          "row",       "hide",         "show"};
        // Alternate titles become keywords too, although the toggle's own title names only the
        // primary one.
        for (const auto& title : descriptor.titles) {
            keywords.push_back(platform::lowercased(title));
        }
        std::string caption = "Adds " + primary + " to the menu of every item that offers it.";
        const auto alternates = descriptor.alternateTitles();
        if (!alternates.empty()) {
            caption += " The same row reads " + joinedInEnglish(alternates) + " on some items.";
        }
        // Named here, a user who looks for that row under this row's title learns where it is.
        if (descriptor.elsewhere) {
            caption += " " + descriptor.elsewhere->rowsOwner + " reads " +
                       quoted(descriptor.elsewhere->title) + " instead, switched on the " +
                       descriptor.elsewhere->page + " page.";
            keywords.push_back(platform::lowercased(descriptor.elsewhere->title));
        }
        // The default of true has to agree with resolved, where an absent value leaves the row
        // shown.
        result.push_back(SettingsRow::toggle(SettingsToggle{
            "Show " + quoted(primary), std::move(keywords), std::move(caption), true, std::nullopt,
            SettingsBinding{ItemMenuRowVisibility::configKey(descriptor.rowKey), std::nullopt}}));
    }
    return result;
}

} // namespace ItemMenuRowSettingsRows

} // namespace vorlane
