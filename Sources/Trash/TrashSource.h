// The item source of the one Trash item: full or empty, opening the Trash when activated, the
// Empty Trash verb, and the drop target of the bar's destructive gestures (dropped files move to
// the Trash, dropped windows close, dropped volumes eject).
#pragma once

#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Trash/TrashService.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create(): its drop handler and change subscription hold it
// weakly.
class TrashSource final : public ItemSource, public std::enable_shared_from_this<TrashSource> {
public:
    static constexpr std::string_view emptyVerb = "app.vorlane.trash.empty";
    static constexpr std::string_view itemID = "item.trash";
    static constexpr std::string_view identityToken = "type:trash";
    static constexpr std::string_view emptyImageToken = "trash:empty";
    static constexpr std::string_view fullImageToken = "trash:full";

    static std::shared_ptr<TrashSource>
    create(std::string id, std::shared_ptr<WindowCloser> closer,
           std::shared_ptr<TrashService> trash, std::shared_ptr<VolumeEjecter> volumes,
           std::function<void(const std::string& reason)> onVolumeEjectFailed,
           std::function<void()> onVolumeEjectSucceeded);
    // Disposes the change subscription and the registration it holds.
    ~TrashSource() override = default;
    TrashSource(const TrashSource&) = delete;
    TrashSource& operator=(const TrashSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    // Exactly the Trash item, its look from isEmpty() asked once.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Registers with the registry (its error propagates and nothing changes), remembers it
    // weakly, replaces the change subscription by one that signals this source on it, then
    // stores the new token and disposes the one it replaces.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }
    bool hasChangeSubscription() const { return registration_.hasSubscription(); }

    // The drop sequence: each dropped bar item in turn is offered to the window closer and then
    // to the volume ejecter (reporting an eject either way); then the dropped files go to the
    // Trash in one call and the source is signalled. Dropped addresses are ignored.
    platform::Task<void> acceptDrop(DropInfo drop);

    static std::string_view imageToken(bool isEmpty) {
        return isEmpty ? emptyImageToken : fullImageToken;
    }

private:
    TrashSource(std::string id, std::shared_ptr<WindowCloser> closer,
                std::shared_ptr<TrashService> trash, std::shared_ptr<VolumeEjecter> volumes,
                std::function<void(const std::string& reason)> onVolumeEjectFailed,
                std::function<void()> onVolumeEjectSucceeded);

    std::string id_;
    std::shared_ptr<WindowCloser> closer_;
    std::shared_ptr<TrashService> trash_;
    std::shared_ptr<VolumeEjecter> volumes_;
    std::function<void(const std::string&)> onVolumeEjectFailed_;
    std::function<void()> onVolumeEjectSucceeded_;
    std::weak_ptr<SourceRegistration> registry_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
