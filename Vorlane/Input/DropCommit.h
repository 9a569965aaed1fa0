// What a release over the bar does: a changed draft is committed in place; otherwise one
// decision among an item's own "accept-drop", files handed to the application under the pointer,
// files and links taken in as members by a source that holds them, and the dragged bar item
// pinned at the drop point. The work that needs the items or other programs runs in tasks after
// the drop has been answered; each holds the part weakly and looks again after every wait.
#pragma once

#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Platform/Scheduling/Task.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/RouterContext.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::input {

// Main thread only.
class DropCommit {
public:
    DropCommit(RouterContext& context, const ItemHitTesting& hits, DragGeometry& geometry,
               DragEnd& end)
        : context_(context), hits_(hits), geometry_(geometry), dragEnd_(end) {}

    // The drop target's answer to a release over the bar: whether the drop was taken.
    bool handleDrop(const DragUpdate& update);
    bool commitDrop(const DragUpdate& update);
    // The draft kept (taken) or its pins put back, and the draft state reset; answers taken.
    bool finishDropCommit(bool taken);
    // Starts handing the files to the application the view stands for; false when there is
    // nothing to hand over (no application, or a bar item dragged along).
    bool deliverFiles(const std::vector<std::string>& files,
                      const std::vector<DroppedItemRef>& items,
                      const std::shared_ptr<platform::View>& target);
    // What a file drop on an application item is handed to (the files' openers), for probes
    // that open the same files directly; none once the bar is gone.
    std::shared_ptr<DragHosting> fileDropHost() const { return context_.dragHost(); }

private:
    bool dropTargetTakesFiles(platform::Point point) const;
    std::optional<DropRepositionMapping::Reposition>
    dropReposition(const std::vector<DroppedItemRef>& items, platform::Point point) const;
    void startAcceptDrop(const ItemIdentity& target, const DragUpdate& update);

    static platform::Task<void> runAcceptDrop(std::weak_ptr<DropCommit> commit, ItemIdentity target,
                                              DropInfo drop);
    static platform::Task<void> runFileDelivery(std::weak_ptr<DropCommit> commit,
                                                std::vector<std::string> payload,
                                                std::string bundleID);
    static platform::Task<void>
    runMembershipPin(std::weak_ptr<DropCommit> commit,
                     std::vector<std::shared_ptr<MembershipMutableSource>> sources, DropInfo drop,
                     double point);

    RouterContext& context_;
    const ItemHitTesting& hits_;
    DragGeometry& geometry_;
    DragEnd& dragEnd_;
};

} // namespace vorlane::input
