// The drag's ports in the running program: the draft's over the render pass's item views,
// the user group store, the resolution host's placement overrides and the bar's own saves and
// gesture settle; the drag routing's over the render pass's settled frames, passes and
// settle flights, the membership store and the applications that open dropped files. Every part
// is held weakly; one that is gone answers its empty value and a change to it does nothing.
#pragma once

#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Drag/DragDraftPort.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Render/RenderPassPort.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::input {

// What the drag asks of the bar controller itself.
struct DragBarActions {
    std::function<void()> scheduleGestureSettle;
    // The bar state and the configuration written once, after the refresh that follows.
    std::function<void()> persistAfterRefresh;
    std::function<void(const std::vector<ItemIdentity>&,
                       const std::unordered_map<ItemIdentity, std::string>&)>
        pinRenderedOrder;
    std::function<void()> requestDeferredStateSave;
};

class ProgramDragDraftPort final : public drag::DragDraftPort {
public:
    ProgramDragDraftPort(std::weak_ptr<RenderPassPort> render,
                         std::weak_ptr<UserGroupStore> userGroups,
                         std::weak_ptr<ResolutionHost> resolution, DragBarActions bar)
        : render_(std::move(render)), userGroups_(std::move(userGroups)),
          resolution_(std::move(resolution)), bar_(std::move(bar)) {}

    bool hasContentContainer() const override;
    void layoutContentNow() override;
    std::vector<drag::DragItemViewFrame> topLevelItemViews() const override;
    bool isVertical() const override;
    std::optional<double> settledGap() const override;
    double itemSize() const override;
    double gapModifier() const override;
    std::vector<UserGroupRecord> roster() const override;
    void setRecordsOverlay(std::optional<std::vector<UserGroupRecord>> records) override;
    void saveGroup(const UserGroupRecord& record) override;
    void removeGroup(const std::string& identityToken) override;
    std::optional<std::string> sourceID(const ItemIdentity& identity) const override;
    std::optional<ItemPlacement> placement(const std::string& sourceID,
                                           const ItemIdentity& identity) const override;
    void setPlacement(const ItemPlacement& placement, const std::string& sourceID,
                      const ItemIdentity& identity) override;
    void removePlacement(const std::string& sourceID, const ItemIdentity& identity) override;
    void scheduleGestureSettle() override;
    void persistAfterRefresh() override;
    void pinRenderedOrder(const std::vector<ItemIdentity>& order,
                          const std::unordered_map<ItemIdentity, std::string>& hints) override;

private:
    std::weak_ptr<RenderPassPort> render_;
    std::weak_ptr<UserGroupStore> userGroups_;
    std::weak_ptr<ResolutionHost> resolution_;
    DragBarActions bar_;
};

// Which applications open a file (its path), and where an application is described; either may
// be empty, and then no application item takes dropped files.
struct DroppedFileOpeners {
    std::function<std::vector<std::string>(const std::string& path)> applicationsForFile;
    std::function<std::optional<std::string>(const std::string& applicationID)> location;
    std::shared_ptr<DocumentWorkspace> documents;
};

class ProgramDragHosting final : public DragHosting {
public:
    ProgramDragHosting(std::weak_ptr<RenderPassPort> render,
                       std::weak_ptr<ResolutionHost> resolution,
                       std::weak_ptr<MembershipStore> membership, DragBarActions bar,
                       DroppedFileOpeners openers, platform::Executor& executor);

    platform::Task<bool> renderRefresh() override;
    std::optional<platform::Rect> basePlacedFrame(const ItemIdentity& identity) const override;
    // A pass is asked for; passes asked for while one runs are one more after it.
    void placeItemViewsForDrag() override;
    // Hides the item the drag withholds (a member in its group's view, where no top-level view
    // shows it); showing top-level items again is the next pass's.
    void resyncDraggedVisibility() override;
    void endSettleFlight() override;
    void launchSettleFlight(const ItemIdentity& identity, platform::Rect origin) override;
    std::vector<std::shared_ptr<MembershipMutableSource>> membershipMutableSources() const override;
    void pinMember(const ItemIdentity& identity, const std::string& sourceID) override;
    void unpinMember(const ItemIdentity& identity, const std::string& sourceID) override;
    void requestDeferredStateSave() override;
    std::int64_t openableCount(const std::vector<std::string>& fileURLs,
                               const std::string& bundleID) const override;
    platform::Task<bool> openFiles(std::vector<std::string> fileURLs,
                                   std::string bundleID) override;

private:
    static platform::Task<void> runPasses(std::weak_ptr<RenderPassPort> render,
                                          std::shared_ptr<bool> again);

    std::weak_ptr<RenderPassPort> render_;
    std::weak_ptr<ResolutionHost> resolution_;
    std::weak_ptr<MembershipStore> membership_;
    DragBarActions bar_;
    std::optional<ApplicationFileDropBehavior> files_;
    platform::Executor* executor_;
    std::optional<platform::TaskHandle<void>> pass_;
    std::shared_ptr<bool> passAgain_ = std::make_shared<bool>(false);
};

} // namespace vorlane::input
