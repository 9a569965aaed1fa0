// What a test reads of a bar controller's own state: the parts no maker it supplied was handed
// (the state restored at launch, the gesture baseline, the grouping strategies, the quarantine,
// the section providers), and, for the tests that run the whole program and so supply no maker,
// what its makers made.
#pragma once

#include "Hosting/Stores/BarGestureHistory.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/MadeCoordinators.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class BarController::TestAccess {
public:
    static const std::optional<BarState>& restoredBarState(const BarController& bar) {
        return bar.restoredBarState_;
    }
    static const std::optional<BarState>& gestureBaseline(const BarController& bar) {
        return bar.gestureHistory_->baseline();
    }
    static bool hasBaselineBindingToken(const BarController& bar) {
        return bar.builtIns_->holdsBaselineBindings();
    }
    static const std::shared_ptr<GroupingStrategyRegistry>& grouping(const BarController& bar) {
        return bar.grouping_;
    }
    static const std::shared_ptr<QuarantineLedger>& quarantine(const BarController& bar) {
        return bar.quarantine_;
    }
    static const std::map<std::string, std::string>&
    sectionProviderNames(const BarController& bar) {
        return *bar.sectionProviderNames_;
    }

    // The program's own parts.
    static const BarShape& shape(const BarController& bar) { return *bar.shape_; }
    // What the source choice sets as it loads the window or the grouping source.
    static void setGroupedActive(BarController& bar, bool grouped) {
        bar.shape_->groupedActive = grouped;
    }
    static const std::shared_ptr<PanelSubstrate>& substrate(const BarController& bar) {
        return bar.substrate_;
    }
    static const std::shared_ptr<ResolutionHost>& resolution(const BarController& bar) {
        return bar.resolution_;
    }
    static const std::shared_ptr<MembershipStore>& membership(const BarController& bar) {
        return bar.membershipStore_;
    }
    static const std::shared_ptr<RenderCoordinating>& render(const BarController& bar) {
        return bar.renderCoordinator_;
    }
    static const std::shared_ptr<SettingsStore>& settingsStore(const BarController& bar) {
        return bar.settings_;
    }
    static const std::shared_ptr<TowerCoordinating>& tower(const BarController& bar) {
        return bar.towerController_;
    }
    static const std::shared_ptr<ExpansionStrategyRegistry>& expansion(const BarController& bar) {
        return bar.expansion_;
    }
    static const std::shared_ptr<PresetCoordinating>& preset(const BarController& bar) {
        return bar.presetCoordinator_;
    }
    static const std::shared_ptr<SettingsCoordinating>& settings(const BarController& bar) {
        return bar.settingsCoordinator_;
    }
    static const std::shared_ptr<RenderOverrideStore>& renderOverrides(const BarController& bar) {
        return bar.renderOverrideStore_;
    }
    static const std::shared_ptr<UserGroupStore>& userGroups(const BarController& bar) {
        return bar.userGroupStore_;
    }
    static const std::shared_ptr<CommandRegistryHost>& commands(const BarController& bar) {
        return bar.commands_;
    }
    static const std::shared_ptr<WindowService>& windows(const BarController& bar) {
        return bar.services_.windows;
    }
    static const std::shared_ptr<input::VerbRouter>& verbs(const BarController& bar) {
        return bar.verbs_;
    }
    static const std::shared_ptr<WindowPreviewRealizerUnionRegistry>&
    previews(const BarController& bar) {
        return bar.previews_;
    }
    // The concrete coordinators the program's makers filed behind the ports; each entry empty on
    // a bar whose makers made another kind.
    static const MadeCoordinators& made(const BarController& bar) { return *bar.made_; }
};

using BarControllerTestAccess = BarController::TestAccess;

} // namespace vorlane
