// The bar's side of the groups the user makes: creating, finding, renaming, restyling,
// dissolving and shrinking them, seating the members that leave a group where it stood, settling
// the groups the store dissolved while loading, and the rows of the settings window's groups
// page; with the pins of the rendered order that seating ends with, which a drag's reorder makes
// too.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

namespace platform {
class Executor;
} // namespace platform

class BarGestureHistory;
class ResolutionHost;
class UserGroupStore;

// Main thread only. Owned by the bar alone: a seating that waits for a refresh holds it weakly,
// so nothing is seated or pinned once the bar is gone.
//
// Every edit of the store ends the same way: the gesture settle is scheduled and the bar state
// written at once (a failed write is logged whatever the debug switch says, and the last good
// file stays). Members that leave a group are seated where the group stood, and that order is
// pinned.
class UserGroupEditor final : public std::enable_shared_from_this<UserGroupEditor> {
public:
    struct Parts {
        std::shared_ptr<UserGroupStore> store;
        std::shared_ptr<ResolutionHost> resolution;
        // The item views' places, and the refreshes a seating awaits.
        std::shared_ptr<RenderCoordinating> render;
        // Whether a drag is in flight, which refreshes the bar itself at its end.
        std::shared_ptr<InputRouting> input;
        // Where the bar state is written.
        std::shared_ptr<PresetCoordinating> preset;
        std::shared_ptr<BarGestureHistory> gestures;
        // Asks for one coalesced save of the configuration.
        std::function<void()> scheduleConfigurationPersist;
        platform::Executor* executor = nullptr;
    };

    explicit UserGroupEditor(Parts parts);

    // A new group "New Group" with the members as given.
    void createUserGroup(const std::vector<ItemIdentity>& members);
    std::optional<UserGroupRecord> userGroup(const std::string& identityToken) const;
    void renameUserGroup(const std::string& identityToken, const std::string& name);
    // Writes the group's surface choice, or clears it without one; "solid" seeds the default
    // colour when the group has none.
    void setUserGroupSurface(const std::string& identityToken,
                             const std::optional<std::string>& choice);
    void ungroupUserGroup(const std::string& identityToken);
    std::optional<UserGroupExit> removeMemberFromUserGroup(const std::string& identityToken,
                                                           const ItemIdentity& member);
    platform::Task<void> settleUserGroupExit(UserGroupExit exit);
    void settleLoadDissolutions();
    // Pins each identity at its place in `order` under its source (`priorSources` first when it
    // names one); with `settle`, also asks for one coalesced save and schedules the gesture
    // settle.
    void pinRenderedOrder(const std::vector<ItemIdentity>& order, bool settle,
                          const std::unordered_map<ItemIdentity, std::string>& priorSources = {});
    // The identities of the item views in the section of the view with the identity, in view
    // order; empty when no view has it.
    std::vector<ItemIdentity> renderedSectionOrder(const std::string& identityToken) const;
    std::vector<GroupSettingsProjection::Row> userGroupSettingsRows() const;

private:
    // Seats returning members where a user group stood and pins that order, holding the editor
    // weakly across the refreshes it awaits.
    static platform::Task<void> seatReturningMembers(std::weak_ptr<UserGroupEditor> weak,
                                                     std::vector<ItemIdentity> returningMembers,
                                                     std::vector<ItemIdentity> sectionOrder,
                                                     std::string groupToken, bool groupSurvives);
    // The closing steps of every user group edit: the gesture settle, then the state written.
    void closeUserGroupEdit();
    // Removes the identity's placement override when a source owns it.
    void removePlacementOverride(const ItemIdentity& identity);

    Parts parts_;
};

} // namespace vorlane
