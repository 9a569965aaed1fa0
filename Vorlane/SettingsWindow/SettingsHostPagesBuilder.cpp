#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {
namespace {

std::vector<OwnedSettingsSection> owned(const SettingsPage& page, const std::string& owner) {
    std::vector<OwnedSettingsSection> sections;
    sections.reserve(page.sections.size());
    for (const auto& section : page.sections) {
        platform::assertMainThread("makeSettingsHostPages.build");
        sections.push_back(OwnedSettingsSection{owner, section});
    }
    return sections;
}

template <class T> T readOr(const std::function<T()>& read, T fallback) {
    return read ? read() : std::move(fallback);
}

std::optional<std::vector<OwnedSettingsSection>> buildHostPage(const SettingsHostActions& actions,
                                                               const std::string& id) {
    if (id == SettingsHostModel::generalID) {
        const auto grants = readOr(actions.grantStateRead, GrantState{});
        const auto menuRows =
            readOr(actions.itemMenuRowsRead, std::vector<ItemMenuRowDescriptor>{});
        const GeneralSettingsPage::DesktopFacilities desktop{
            readOr(actions.desktopAsksForGrants, true), readOr(actions.desktopHasSystemDock, true)};
        return owned(GeneralSettingsPage::page(PermissionsStatus::rows(grants),
                                               RunningVersion::current(),
                                               ItemMenuRowSettingsRows::rows(menuRows), desktop),
                     hostSettingsOwnerID());
    }
    if (id == SettingsHostModel::badgesID) {
        const auto page = BadgeSettingsPage::page(
            readOr(actions.badgeKindsRead, std::vector<BadgeKindDescriptor>{}));
        if (!page) {
            return std::nullopt;
        }
        return owned(*page, builtin::chrome);
    }
    if (id == SettingsHostModel::extensionsID) {
        std::vector<std::string> names;
        for (const auto& extension : actions.ports.extensionsOrNone().installedExtensions()) {
            names.push_back(extension.name);
        }
        return owned(ExtensionsManagerSettingsPage::page(names), hostSettingsOwnerID());
    }
    if (id == SettingsHostModel::historyID) {
        return owned(HistoryPage::page(), hostSettingsOwnerID());
    }
    return std::nullopt;
}

} // namespace

const std::string& hostSettingsOwnerID() {
    static const std::string owner = builtin::id(".host");
    return owner;
}

const std::vector<std::string>& mergedGroupingExtensionIDs() {
    static const std::vector<std::string> ids{builtin::groupingSettings, builtin::groupMembership};
    return ids;
}

const std::vector<std::string>& mergedBadgeExtensionIDs() {
    static const std::vector<std::string> ids{builtin::windowCount, builtin::notifications};
    return ids;
}

SettingsHostPages makeSettingsHostPages(std::shared_ptr<const SettingsHostActions> actions) {
    SettingsHostPages pages;
    pages.ids = {
        std::string(SettingsHostModel::generalID), std::string(SettingsHostModel::badgesID),
        std::string(SettingsHostModel::extensionsID), std::string(SettingsHostModel::historyID)};
    pages.build = [actions = std::move(actions)](
                      const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
        if (!actions) {
            return std::nullopt;
        }
        return buildHostPage(*actions, id);
    };
    return pages;
}

std::shared_ptr<const SettingsHostModel>
makeSettingsHostModel(std::shared_ptr<const DeclaredSettingsPaneRegistry> paneRegistry,
                      std::shared_ptr<const SettingsHostActions> actions) {
    SettingsHostModel::SettingValue settingValue;
    if (actions) {
        settingValue = SettingValues::over(*actions).read;
    }
    return std::make_shared<const SettingsHostModel>(
        std::move(paneRegistry), mergedGroupingExtensionIDs(), mergedBadgeExtensionIDs(),
        makeSettingsHostPages(actions), std::move(settingValue));
}

} // namespace vorlane
