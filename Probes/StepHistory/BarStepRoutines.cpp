#include "Probes/StepHistory/BarStepRoutines.h"
#include "Probes/Kit/UserStoreFiles.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Storage/AtomicFile.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/PresetReadings.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/Seam/StagedSteps.h"
#include "Vorlane/Controller/ControllerPorts.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

namespace vorlane::probes {

namespace {

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool mentionsSetting(const std::string& text) {
    return lowered(text).find("setting") != std::string::npos;
}

platform::Task<void> dispatchThenWait(std::shared_ptr<BarController> bar, std::string commandID,
                                      platform::Executor* executor) {
    platform::assertMainThread("BarStepRoutines.step");
    driving::runCommandLater(*bar, commandID);
    // The command runs on a later turn; only the probe's own reference is let go here.
    bar.reset();
    co_await probePause(*executor, stepCommandWait);
}

platform::Task<bool> dispatchThenSettle(std::shared_ptr<BarController> bar, std::string commandID,
                                        platform::Executor* executor,
                                        std::function<bool()> landed) {
    platform::assertMainThread("BarStepRoutines.stepUntil");
    driving::runCommandLater(*bar, commandID);
    co_return co_await waitForSettledSteps(std::move(bar), executor,
                                           stepCommandWait + historySettleWait, std::move(landed));
}

} // namespace

std::string quotedListForm(const std::vector<std::string>& texts) {
    std::string form = "[";
    for (std::size_t index = 0; index < texts.size(); ++index) {
        if (index > 0) {
            form += ", ";
        }
        form += '"';
        for (const char c : texts[index]) {
            if (c == '"' || c == '\\') {
                form += '\\';
            }
            form += c;
        }
        form += '"';
    }
    return form + "]";
}

std::string rosterEntry(const UserGroupRecord& record) {
    std::vector<std::string> members;
    members.reserve(record.memberIdentities.size());
    for (const auto& member : record.memberIdentities) {
        members.push_back(member.token);
    }
    return record.identityToken + "=" + quotedListForm(members);
}

BarState barStateSnapshot(const BarController& bar) {
    platform::assertMainThread("barStateSnapshot");
    return inspection::barStateNow(bar);
}

std::vector<ItemIdentity> renderedIdentities(const BarController& bar) {
    std::vector<ItemIdentity> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(ItemIdentity{view.identity});
    }
    return identities;
}

std::vector<std::string> renderedIdentityTexts(const BarController& bar) {
    std::vector<std::string> texts;
    for (const auto& identity : renderedIdentities(bar)) {
        texts.push_back(identity.token);
    }
    return texts;
}

std::optional<ItemIdentity> fixtureIdentity(const std::string& name,
                                            const std::vector<ItemIdentity>& identities) {
    const std::string suffix = "probe.drag." + name;
    for (const auto& identity : identities) {
        if (identity.token.ends_with(suffix)) {
            return identity;
        }
    }
    return std::nullopt;
}

std::optional<ItemIdentity> fixtureIdentity(const std::string& name, const BarController& bar) {
    return fixtureIdentity(name, renderedIdentities(bar));
}

std::optional<std::string> barSettingValue(const BarController& bar, const std::string& owner,
                                           const std::string& key) {
    return inspection::storedSetting(bar, owner, key);
}

platform::Task<void> stepBack(std::shared_ptr<BarController> bar, platform::Executor* executor) {
    return dispatchThenWait(std::move(bar), builtin::settingsUndoCommand, executor);
}

platform::Task<void> stepForward(std::shared_ptr<BarController> bar, platform::Executor* executor) {
    return dispatchThenWait(std::move(bar), builtin::settingsRedoCommand, executor);
}

bool barStepsSettled(const BarController& bar) {
    platform::assertMainThread("barStepsSettled");
    if (inspection::gestureSettlePending(bar)) {
        return false;
    }
    if (const auto steps = inspection::settingsSteps(bar); steps && steps->open) {
        return false;
    }
    return !inspection::saveScheduled(bar);
}

platform::Task<bool> waitForSettledSteps(std::shared_ptr<BarController> bar,
                                         platform::Executor* executor, platform::Duration limit,
                                         std::function<bool()> landed) {
    const auto deadline = executor->now() + limit;
    const auto holds = [&bar, &landed] {
        return bar && barStepsSettled(*bar) && (!landed || landed());
    };
    do {
        co_await probePause(
            *executor, std::min<platform::Duration>(settledStepPoll, deadline - executor->now()));
    } while (!holds() && executor->now() < deadline);
    co_return holds();
}

platform::Task<bool> stepBackUntil(std::shared_ptr<BarController> bar, platform::Executor* executor,
                                   std::function<bool()> landed) {
    return dispatchThenSettle(std::move(bar), builtin::settingsUndoCommand, executor,
                              std::move(landed));
}

platform::Task<bool> stepForwardUntil(std::shared_ptr<BarController> bar,
                                      platform::Executor* executor, std::function<bool()> landed) {
    return dispatchThenSettle(std::move(bar), builtin::settingsRedoCommand, executor,
                              std::move(landed));
}

std::vector<platform::MenuItem> barStepMenuItems(BarStepMenuSurface surface, BarController& bar) {
    platform::assertMainThread("barStepMenuItems");
    return driving::barStepMenuEntries(bar, surface == BarStepMenuSurface::item);
}

void performMenuItem(const platform::MenuItem& item) {
    if (item.action) {
        item.action();
    }
}

std::vector<std::string> menuItemTitles(const std::vector<platform::MenuItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.title);
    }
    return titles;
}

std::vector<std::string> menuItemStates(const std::vector<platform::MenuItem>& items) {
    std::vector<std::string> states;
    for (const auto& item : items) {
        states.push_back(item.title + ":" + (item.enabled ? "true" : "false"));
    }
    return states;
}

bool stepEntriesFollowStack(const std::vector<platform::MenuItem>& items, bool canStepBack,
                            bool canStepForward) {
    return items.size() == 2 && items[0].enabled == canStepBack &&
           items[1].enabled == canStepForward;
}

bool entryTitleNamesGesture(const std::string& title) {
    return title.find("group") != std::string::npos && !mentionsSetting(title);
}

std::vector<DeclaredCommand> stepCommandDeclarations(const std::vector<DeclaredCommand>& commands) {
    std::vector<DeclaredCommand> steps;
    for (const auto& command : commands) {
        if (command.id == builtin::settingsUndoCommand ||
            command.id == builtin::settingsRedoCommand) {
            steps.push_back(command);
        }
    }
    return steps;
}

std::vector<std::string> declaredCommandLabels(const std::vector<DeclaredCommand>& commands) {
    std::vector<std::string> labels;
    for (const auto& command : commands) {
        labels.push_back(command.label);
    }
    return labels;
}

bool noLabelMentionsSetting(const std::vector<DeclaredCommand>& commands) {
    return std::none_of(commands.begin(), commands.end(), [](const DeclaredCommand& command) {
        return mentionsSetting(command.label);
    });
}

bool spokenStepNamesGroup(const std::string& spoken) {
    return spoken.starts_with("Undo the group") && spoken.ends_with(", available") &&
           !mentionsSetting(spoken);
}

std::optional<BarStepSettingsSubject>
settingsSubject(const std::vector<SettingsRenderedDestination>& destinations) {
    for (const auto& destination : destinations) {
        for (const auto& owned : destination.sections) {
            for (const auto& row : owned.section.rows) {
                const auto* picker = row.control<SettingsPicker>();
                if (!picker || picker->options.size() < 2 ||
                    picker->binding.key == BarStepReaches::configKey) {
                    continue;
                }
                return BarStepSettingsSubject{picker->binding.owner(owned.extensionID),
                                              picker->binding.key, picker->options[0].value,
                                              picker->options[1].value};
            }
        }
    }
    return std::nullopt;
}

std::string subjectEditValue(const BarStepSettingsSubject& subject,
                             const std::optional<std::string>& current) {
    return current == subject.second ? subject.first : subject.second;
}

bool sameBytes(const std::optional<std::vector<std::uint8_t>>& left,
               const std::optional<std::vector<std::uint8_t>>& right) {
    return left == right;
}

void performDraftGesture(BarController& bar, const ItemIdentity& dragged,
                         const std::function<void(DragDraft&)>& edit) {
    platform::assertMainThread("performDraftGesture");
    staging::seedDragDraft(bar, dragged.token);
    if (const auto session = inspection::dragSession(bar); session && session->draft) {
        DragDraft next = *session->draft;
        if (edit) {
            edit(next);
        }
        staging::applyDragDraftLive(bar, next);
    }
    staging::commitDragDraft(bar);
}

void performStoreGesture(BarController& bar, const std::function<void()>& write) {
    platform::assertMainThread("performStoreGesture");
    if (write) {
        write();
    }
    driving::endStoreGesture(bar);
}

platform::Task<void> clearFixtureGroups(std::shared_ptr<BarController> bar,
                                        std::vector<ItemIdentity> fixtures,
                                        platform::Executor* executor) {
    const std::unordered_set<ItemIdentity> set(fixtures.begin(), fixtures.end());
    // A copy: each dissolution changes the store's list.
    const std::vector<UserGroupRecord> records = inspection::userGroupRecords(*bar);
    for (const auto& record : records) {
        const bool holdsFixture =
            std::any_of(record.memberIdentities.begin(), record.memberIdentities.end(),
                        [&set](const ItemIdentity& member) { return set.contains(member); });
        if (holdsFixture) {
            driving::ungroupUserGroup(*bar, record.identityToken);
        }
    }
    co_await waitForSettledSteps(bar, executor, historySettleWait);
    co_await refreshProbeBarUnlessDragging(bar);
}

} // namespace vorlane::probes
