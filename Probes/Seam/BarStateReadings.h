// What a check reads of a running bar's state as its own parts hold it: the bar state as the
// controller assembles it from its stores, the user groups' rows as the settings window lists
// them, the notices the status menu shows, a launch variable the bar was started with, the
// compaction pipeline the bar runs and the item menu's rows the settings window governs. Values,
// taken when asked. Main thread only.
#pragma once

#include "Engine/Layout/CompactionPipeline.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Stores/StatusMenuNotice.h"
#include "Platform/Scheduling/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;

namespace inspection {

// The bar held weakly, for a check that reads it again later for as long as it lives.
std::weak_ptr<const BarController> heldWeakly(const BarController& bar);
// Whether a bar drag is in flight, as the bar's input tracks it.
bool barDragActive(const BarController& bar);
// The bar state (groups, pins, membership, looks and item preferences) assembled from the bar's
// stores as they stand.
BarState barStateNow(const BarController& bar);
// The user groups as the settings window's group rows list them, each marked present when an
// item view shows it.
std::vector<GroupSettingsProjection::Row> userGroupRows(const BarController& bar);
// The status menu's notices the bar's parts hold now.
StatusMenuNoticeFacts statusNotices(const BarController& bar);
// The launch variable's value as the bar reads it; none when it was not set.
std::optional<std::string> launchVariable(const BarController& bar, const std::string& name);

// The compaction pipeline's steps in the order the bar runs them, each with whether it is on, as
// the settings window's Compaction page lists them.
std::vector<CompactionPipelineEntry> compactionPipeline(const BarController& bar);
// The rows the item menus of the bar's resolved items carry in their primary section, each with
// every title it shows, as the settings window's item menu page offers a control for each.
std::vector<ItemMenuRowDescriptor> itemMenuRowDescriptors(const BarController& bar);

// The item behind an identity as the input router looks it up: from the render pass's sources
// (members of expanded groups included, searched under the container when one is given) or by
// resolving; and the resolution brought up to date, then the resolved item with the identity.
// The lookup resolves as the router's own does, so it takes the bar as it is.
platform::Task<std::optional<SourceItem>> sourceItem(BarController& bar, ItemIdentity identity,
                                                     std::optional<ItemIdentity> container);
platform::Task<std::optional<SourceItem>> resolvedSourceItem(BarController& bar,
                                                             ItemIdentity identity);

} // namespace inspection

} // namespace vorlane
