// Everything the settings window reads or changes outside its own views: one record of callbacks
// that the program fills when it makes the window. Every callback runs on the main thread. The
// program's callbacks hold what they reach weakly and give a neutral answer once it is gone, so
// the window never keeps the bar alive.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// The ports the window is handed, then the 46 callbacks of what no port gives, in their declared
// order, and two answers of the desktop.
struct SettingsHostActions {
    template <class T> using Read = std::function<T()>;
    template <class T> using Write = std::function<void(T)>;
    using Command = std::function<void()>;

    // The settings coordinator's, the presets' and the extensions' ports, which the pages call
    // directly.
    SettingsWindowPorts ports;

    // History: the cap kept on retained versions (a preference of the program), the build that
    // runs and the parts a shared file can carry.
    Read<std::int64_t> historyRetentionCapRead;
    std::function<std::int64_t(std::int64_t)> historyRetentionCapWrite;
    Read<std::optional<std::string>> runningBuildRead;
    Read<std::vector<SharedConfigPart>> shareablePartsRead;
    // The General page's toggles.
    Read<bool> launchAtLoginRead;
    std::function<bool(bool)> launchAtLoginWrite;
    Read<bool> hideSystemDockRead;
    std::function<bool(bool)> hideSystemDockWrite;
    Read<bool> dropReportRead;
    Write<bool> dropReportWrite;
    Read<bool> recoverLostConfigRead;
    Write<bool> recoverLostConfigWrite;
    Read<bool> reportConfigRecoveryRead;
    Write<bool> reportConfigRecoveryWrite;
    Read<bool> explainSharedFileRead;
    Write<bool> explainSharedFileWrite;
    Read<SharedConfigOpeningSelection> sharedFileOpeningSelectionRead;
    Write<SharedConfigOpeningSelection> sharedFileOpeningSelectionWrite;
    Read<SharedConfigImportReviewDetail> importReviewDetailRead;
    Write<SharedConfigImportReviewDetail> importReviewDetailWrite;
    Read<bool> keyboardAccessRead;
    Write<bool> keyboardAccessWrite;
    // The program and its updates.
    Command quit;
    Command checkForUpdates;
    Read<bool> automaticUpdateChecksRead;
    Write<bool> automaticUpdateChecksWrite;
    Read<bool> preReleaseChannelRead;
    Write<bool> preReleaseChannelWrite;
    // Whether the media library reclaims unused media by itself.
    Read<bool> reclaimUnusedMediaAutomaticRead;
    Write<bool> reclaimUnusedMediaAutomaticWrite;
    // The declared commands (their combinations are settings, read through the settings port).
    Read<std::vector<DeclaredCommand>> declaredCommandsRead;
    // Whether another program holds a combination (its stored text), so the bar never gets it.
    std::function<bool(const std::string& comboText)> shortcutHeldElsewhere;
    // Compaction.
    Read<std::vector<CompactionStrategyRow>> compactionRowsRead;
    std::function<std::vector<CompactionStrategyRow>(const std::vector<std::string>& ids)>
        reorderCompaction;
    std::function<void(const std::string& id, bool enabled)> setCompactionEnabled;
    // Focus mode.
    Read<std::vector<SettingsListRow>> focusExclusionRowsRead;
    std::function<void(const std::string& rowID, bool excluded)> setFocusExcluded;
    // Groups and materials.
    Read<std::vector<GroupSettingsProjection::Row>> groupsRowsRead;
    Read<std::vector<PickerOption>> backgroundPickerOptionsRead;
    std::function<std::optional<std::string>(const std::string& groupToken)> groupSurfaceChoiceRead;
    std::function<void(const std::string& groupToken, const std::optional<std::string>& choice)>
        setGroupSurfaceChoice;
    // Badges and item menus.
    Read<std::vector<BadgeKindDescriptor>> badgeKindsRead;
    Read<std::vector<ItemMenuRowDescriptor>> itemMenuRowsRead;
    std::function<void(const std::string& groupToken)> deleteGroup;
    // Grants.
    Read<GrantState> grantStateRead;
    Write<GrantKind> openPrivacyPane;
    // Whether this desktop has what a row of the General page acts on: grants a user gives, a
    // system dock to hide. A row of a facility the desktop lacks is left out (its stored value is
    // kept). Unset: it has.
    Read<bool> desktopAsksForGrants;
    Read<bool> desktopHasSystemDock;

    // Where no program serves the window: no ports (each reads as a bar without that part),
    // nothing done for actions, the empty list for list reads (and for `reorderCompaction`),
    // nothing for optional reads, false for Boolean reads except the drop report, the two
    // recovery switches, the shared-file explanation and keyboard access, which answer true; the
    // history cap reads 100 and its write answers the value given, as the login write does; the
    // system dock write answers false. The two desktop answers stay unset.
    static SettingsHostActions inert();
};

// How a view reaches setting values, as text by extension and key: a page's own reader and
// writer (which note what its controls show), or, for a part left unset, the settings port the
// actions carry (nothing read and nothing written once it is gone).
struct SettingValues {
    std::function<std::optional<std::string>(const std::string& extensionID,
                                             const std::string& key)>
        read;
    std::function<void(const std::string& extensionID, const std::string& key,
                       const std::string& value)>
        write;

    // Both parts set: those given, the missing ones over the settings port of `actions`.
    static SettingValues over(const SettingsHostActions& actions, SettingValues given = {});
};

} // namespace vorlane
