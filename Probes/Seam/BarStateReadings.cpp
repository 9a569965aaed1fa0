/*
 * Reads a bar's state by asking the controller or one of its parts at the moment of the call, so
 * two readings may differ when the bar changed in between. The item menu rows take a detour
 * through the seam's readout, and the two item lookups hand back tasks, whose results must be
 * awaited.
 */
#include "Probes/Seam/BarStateReadings.h"

#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/ItemMenuRowCatalogue.h"

#include <utility>

namespace vorlane::inspection {

std::weak_ptr<const BarController> heldWeakly(const BarController& bar) {
    // Comes from the controller's own shared ownership, so holding it does not prolong the bar's
    // life; it is empty when no shared_ptr owns the bar, and a caller must lock it and test the
    // result before each use.
    return bar.weak_from_this();
}

bool barDragActive(const BarController& bar) {
    platform::assertMainThread("inspection.barDragActive");
    return bar.inputRouting()->isDragActive();
}

BarState barStateNow(const BarController& bar) {
    platform::assertMainThread("inspection.barStateNow");
    return bar.currentBarState();
}

std::vector<GroupSettingsProjection::Row> userGroupRows(const BarController& bar) {
    platform::assertMainThread("inspection.userGroupRows");
    return bar.userGroupEditor()->userGroupSettingsRows();
}

StatusMenuNoticeFacts statusNotices(const BarController& bar) {
    platform::assertMainThread("inspection.statusNotices");
    return bar.statusNoticeFacts();
}

std::optional<std::string> launchVariable(const BarController& bar, const std::string& name) {
    return bar.launch().variable(name);
}

std::vector<CompactionPipelineEntry> compactionPipeline(const BarController& bar) {
    platform::assertMainThread("inspection.compactionPipeline");
    return bar.compactionPipelineStore()->pipeline();
}

std::vector<ItemMenuRowDescriptor> itemMenuRowDescriptors(const BarController& bar) {
    platform::assertMainThread("inspection.itemMenuRowDescriptors");
    // The readout stays in a local so that it outlives the catalogue call that borrows through it;
    // its resolution and verbs must both be set, since they are dereferenced here.
    const auto readout = seam::readoutOf(bar);
    return input::itemMenuRowCatalogue(*readout.resolution, *readout.verbs);
}

platform::Task<std::optional<SourceItem>> sourceItem(BarController& bar, ItemIdentity identity,
                                                     std::optional<ItemIdentity> container) {
    // This is a plain function returning the controller's task, so the thread check runs at the
    // call itself and not when the task is awaited.
    platform::assertMainThread("inspection.sourceItem");
    return bar.sourceItem(std::move(identity), std::move(container));
}

platform::Task<std::optional<SourceItem>> resolvedSourceItem(BarController& bar,
                                                             ItemIdentity identity) {
    platform::assertMainThread("inspection.resolvedSourceItem");
    return bar.resolvedSourceItem(std::move(identity));
}

} // namespace vorlane::inspection
