#include "Vorlane/SettingsWindow/SettingsListCatalog.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

namespace vorlane::SettingsListCatalog {

namespace {

using Actions = std::shared_ptr<const SettingsHostActions>;
using Rows = std::vector<SettingsListRow>;

template <class Source> Rows listRows(const std::vector<Source>& sources) {
    Rows rows;
    rows.reserve(sources.size());
    for (const auto& source : sources) {
        rows.push_back(listRow(source));
    }
    return rows;
}

template <class T> T readOrEmpty(const std::function<T()>& read) {
    return read ? read() : T{};
}

Rows installedRows(const SettingsHostActions& actions) {
    auto rows = listRows(actions.ports.extensionsOrNone().installedExtensions());
    if (platform::plantedFault(SettingsListCatalog::dropsAnExtensionRowFault) && !rows.empty()) {
        rows.pop_back();
    }
    return rows;
}

Rows groupRows(const SettingsHostActions& actions) {
    return listRows(readOrEmpty(actions.groupsRowsRead));
}

// A list that never reorders is never asked to.
std::vector<SettingsListRow> noReorder(const std::vector<std::string>&) {
    return {};
}

SettingsListView::Controls sectionOverview(const Actions& actions) {
    SettingsListView::Controls controls;
    controls.rows = [actions] {
        return listRows(actions->ports.settingsOrNone()->sectionOverviewRows());
    };
    controls.reorder = [actions](const std::vector<std::string>& ids) {
        return listRows(actions->ports.settingsOrNone()->arrangeSections(ids));
    };
    controls.setToggle = [actions](const std::string& id, bool isOn) -> std::optional<Rows> {
        actions->ports.settingsOrNone()->setSectionCompacts(id, isOn);
        return std::nullopt;
    };
    controls.menuItems = [](const std::string&) { return std::vector<SettingsListMenuItem>{}; };
    controls.action = [actions] { actions->ports.settingsOrNone()->resetSectionOrder(); };
    return controls;
}

SettingsListView::Controls compactionStrategies(const Actions& actions) {
    SettingsListView::Controls controls;
    controls.rows = [actions] { return listRows(readOrEmpty(actions->compactionRowsRead)); };
    controls.reorder = [actions](const std::vector<std::string>& ids) {
        return actions->reorderCompaction ? listRows(actions->reorderCompaction(ids)) : Rows{};
    };
    controls.setToggle = [actions](const std::string& id, bool isOn) -> std::optional<Rows> {
        if (actions->setCompactionEnabled) {
            actions->setCompactionEnabled(id, isOn);
        }
        return std::nullopt;
    };
    controls.menuItems = [](const std::string&) { return std::vector<SettingsListMenuItem>{}; };
    return controls;
}

SettingsListView::Controls focusExclusions(const Actions& actions) {
    SettingsListView::Controls controls;
    controls.rows = [actions] { return readOrEmpty(actions->focusExclusionRowsRead); };
    controls.reorder = noReorder;
    controls.setToggle = [actions](const std::string& id, bool isOn) -> std::optional<Rows> {
        if (actions->setFocusExcluded) {
            actions->setFocusExcluded(id, isOn);
        }
        return readOrEmpty(actions->focusExclusionRowsRead);
    };
    controls.menuItems = [](const std::string&) { return std::vector<SettingsListMenuItem>{}; };
    return controls;
}

std::vector<SettingsListMenuItem> extensionMenu(const Actions& actions,
                                                const std::weak_ptr<SettingsListHost>& listHost,
                                                const std::string& id) {
    if (!listHost.lock()) {
        return {};
    }
    platform::assertMainThread("SettingsListCatalog extension menu");
    const auto installed = actions->ports.extensionsOrNone().installedExtensions();
    const auto found = std::find_if(installed.begin(), installed.end(),
                                    [&](const InstalledExtension& each) { return each.id == id; });
    const InstalledExtension* extension = found == installed.end() ? nullptr : &*found;
    std::vector<SettingsListMenuItem> items;
    if (extension && extension->canConsent()) {
        items.push_back({"Review and Consent\u2026",
                         [listHost, id]() -> std::optional<Rows> {
                             const auto host = listHost.lock();
                             return host ? host->consentRow(id) : std::nullopt;
                         },
                         false, false, true});
    }
    if (extension && extension->imageURL) {
        items.push_back({"Reveal in Directory",
                         [listHost, id]() -> std::optional<Rows> {
                             if (const auto host = listHost.lock()) {
                                 host->revealRow(id);
                             }
                             return std::nullopt;
                         },
                         false, false, true});
    }
    if (!extension || extension->userMayDisable) {
        items.push_back({"Remove\u2026",
                         [listHost, id]() -> std::optional<Rows> {
                             const auto host = listHost.lock();
                             return host ? host->removeRow(id) : std::nullopt;
                         },
                         true, false, true});
    }
    return items;
}

SettingsListView::Controls installedExtensions(const Actions& actions,
                                               std::weak_ptr<SettingsListHost> listHost) {
    SettingsListView::Controls controls;
    controls.rows = [actions] { return installedRows(*actions); };
    controls.reorder = noReorder;
    controls.setToggle = [actions](const std::string& id, bool isOn) -> std::optional<Rows> {
        actions->ports.extensionsOrNone().setExtensionEnabled(isOn, id);
        return installedRows(*actions);
    };
    controls.menuItems = [actions, listHost = std::move(listHost)](const std::string& id) {
        return extensionMenu(actions, listHost, id);
    };
    return controls;
}

std::vector<SettingsListMenuItem> groupMenu(const Actions& actions, const std::string& group) {
    const auto choice =
        actions->groupSurfaceChoiceRead ? actions->groupSurfaceChoiceRead(group) : std::nullopt;
    const auto choose = [actions, group](std::optional<std::string> value) {
        return [actions, group, value]() -> std::optional<Rows> {
            if (actions->setGroupSurfaceChoice &&
                platform::plantedFault(SettingsListCatalog::choiceForEveryGroupFault)) {
                for (const auto& each : readOrEmpty(actions->groupsRowsRead)) {
                    actions->setGroupSurfaceChoice(each.identityToken, value);
                }
            } else if (actions->setGroupSurfaceChoice) {
                actions->setGroupSurfaceChoice(group, value);
            }
            return groupRows(*actions);
        };
    };
    std::vector<SettingsListMenuItem> items;
    items.push_back(
        {"Group Outline (Default)", choose(std::nullopt), false, !choice.has_value(), true});
    bool first = true;
    for (const auto& option : readOrEmpty(actions->backgroundPickerOptionsRead)) {
        items.push_back(
            {option.label, choose(option.value), first, choice && *choice == option.value, true});
        first = false;
    }
    items.push_back({"Remove\u2026",
                     [actions, group]() -> std::optional<Rows> {
                         if (actions->deleteGroup) {
                             actions->deleteGroup(group);
                         }
                         return groupRows(*actions);
                     },
                     true, false, true});
    return items;
}

SettingsListView::Controls userGroups(const Actions& actions) {
    SettingsListView::Controls controls;
    controls.rows = [actions] { return groupRows(*actions); };
    controls.reorder = noReorder;
    controls.setToggle = [](const std::string&, bool) -> std::optional<Rows> {
        return std::nullopt;
    };
    controls.menuItems = [actions](const std::string& group) { return groupMenu(actions, group); };
    return controls;
}

std::vector<SettingsListMenuItem> assetMenu(const Actions& actions, const std::string& id) {
    platform::assertMainThread("SettingsListCatalog asset menu");
    const auto rows = actions->ports.settingsOrNone()->mediaLibraryRows();
    const auto found = std::find_if(rows.begin(), rows.end(),
                                    [&](const SettingsListRow& row) { return row.id == id; });
    const bool pinned =
        found != rows.end() &&
        std::any_of(found->tags.begin(), found->tags.end(), [](const SettingsListTag& tag) {
            return tag.text == AssetLibraryText::pinnedTagText;
        });
    if (pinned) {
        return {{std::string(AssetLibraryText::pinnedRemoveReasonText),
                 []() -> std::optional<Rows> { return std::nullopt; }, true, false, false}};
    }
    return {{"Remove\u2026",
             [actions, id]() -> std::optional<Rows> {
                 return actions->ports.settingsOrNone()->deleteMediaAsset(id);
             },
             true, false, true}};
}

SettingsListView::Controls assetLibrary(const Actions& actions) {
    SettingsListView::Controls controls;
    controls.rows = [actions] { return actions->ports.settingsOrNone()->mediaLibraryRows(); };
    controls.reorder = noReorder;
    controls.setToggle = [](const std::string&, bool) -> std::optional<Rows> {
        return std::nullopt;
    };
    controls.menuItems = [actions](const std::string& id) { return assetMenu(actions, id); };
    return controls;
}

} // namespace

const std::vector<std::string_view>& keys() {
    static const std::vector<std::string_view> all = {
        sectionOverviewKey,        compactionStrategyListKey, focusExclusionListKey,
        installedExtensionListKey, userGroupSettingsListKey,  assetLibraryListKey,
    };
    return all;
}

std::optional<SettingsListView::Controls> controls(std::string_view key,
                                                   const SettingsHostActions& actions,
                                                   std::weak_ptr<SettingsListHost> listHost) {
    const auto copy = std::make_shared<const SettingsHostActions>(actions);
    if (key == sectionOverviewKey) {
        return sectionOverview(copy);
    }
    if (key == compactionStrategyListKey) {
        return compactionStrategies(copy);
    }
    if (key == focusExclusionListKey) {
        return focusExclusions(copy);
    }
    if (key == installedExtensionListKey) {
        return installedExtensions(copy, std::move(listHost));
    }
    if (key == userGroupSettingsListKey) {
        return userGroups(copy);
    }
    if (key == assetLibraryListKey) {
        return assetLibrary(copy);
    }
    return std::nullopt;
}

SettingsControlFactory::ListViewMaker
listViewMaker(std::shared_ptr<const SettingsHostActions> actions,
              std::weak_ptr<SettingsListHost> listHost) {
    return [actions = std::move(actions),
            listHost = std::move(listHost)](const SettingsList& list) -> QWidget* {
        platform::assertMainThread("SettingsListCatalog list view");
        if (!actions || !listHost.lock()) {
            return nullptr;
        }
        auto made = controls(list.key, *actions, listHost);
        if (!made) {
            return nullptr;
        }
        return &SettingsListView::make(list, std::move(*made)).view();
    };
}

} // namespace vorlane::SettingsListCatalog
