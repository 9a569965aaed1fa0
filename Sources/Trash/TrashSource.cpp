// The Trash item, its drop sequence and its change notices.
#include "Sources/Trash/TrashSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Files/FileUrl.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

// Presents the Trash as a single item and carries out what is dropped on it. Each listing reads
// the Trash's state and vends handlers for opening and dropping; a drop comes back through a weak
// reference to the source, which closes windows, ejects volumes and finally trashes files.
// Registering links the service's change notices to the registry, and a finished file drop signals
// that same registry itself. A drop that arrives after the source is gone does nothing.
platform::Task<void> acceptDropIn(std::weak_ptr<TrashSource> weakSource, DropInfo drop) {
    if (auto source = weakSource.lock()) {
        co_await source->acceptDrop(std::move(drop));
    }
}

// Takes the service by value so that the coroutine frame owns it; the co_return is what makes this
// plain call a coroutine.
platform::Task<void> openTrash(std::shared_ptr<TrashService> trash) {
    platform::assertMainThread("TrashSource.activate");
    trash->open();
    co_return;
}

} // namespace

std::shared_ptr<TrashSource>
TrashSource::create(std::string id, std::shared_ptr<WindowCloser> closer,
                    std::shared_ptr<TrashService> trash, std::shared_ptr<VolumeEjecter> volumes,
                    std::function<void(const std::string& reason)> onVolumeEjectFailed,
                    std::function<void()> onVolumeEjectSucceeded) {
    return std::shared_ptr<TrashSource>(
        new TrashSource(std::move(id), std::move(closer), std::move(trash), std::move(volumes),
                        std::move(onVolumeEjectFailed), std::move(onVolumeEjectSucceeded)));
}

TrashSource::TrashSource(std::string id, std::shared_ptr<WindowCloser> closer,
                         std::shared_ptr<TrashService> trash,
                         std::shared_ptr<VolumeEjecter> volumes,
                         std::function<void(const std::string& reason)> onVolumeEjectFailed,
                         std::function<void()> onVolumeEjectSucceeded)
    : id_(std::move(id)), closer_(std::move(closer)), trash_(std::move(trash)),
      volumes_(std::move(volumes)), onVolumeEjectFailed_(std::move(onVolumeEjectFailed)),
      onVolumeEjectSucceeded_(std::move(onVolumeEjectSucceeded)) {}

platform::Task<std::vector<SourceItem>> TrashSource::items(std::vector<OrderedItem> order) {
    (void)order;
    platform::assertMainThread("TrashSource.items");
    const bool isEmpty = trash_->isEmpty();
    // The verb is listed whether or not the Trash is empty; `isEmpty` only picks the image.
    CapabilitySet capabilities(TextSet{std::string(emptyVerb)});
    // Opening needs just the service, so the handler captures that and works without the source.
    capabilities.vend(CapabilityKeys::activate, std::function<platform::Task<void>()>(
                                                    [trash = trash_] { return openTrash(trash); }));
    // Dropping needs the source's callbacks and registry. The capture is weak so that an item
    // still held somewhere does not keep the source alive.
    capabilities.vendAction<DropInfo>(
        CapabilityKeys::acceptDrop,
        [weakSource = weak_from_this()](DropInfo drop) { return acceptDropIn(weakSource, drop); });
    std::vector<SourceItem> items;
    items.push_back(
        SourceItem{std::string(itemID),
                   ItemIdentity{std::string(identityToken)},
                   Placement{std::string(widgetsSectionAffinity), ItemPlacement::end()},
                   RenderSpec::icon(ImageRef::hostImage(std::string(imageToken(isEmpty))), "Trash"),
                   std::move(capabilities),
                   {}});
    co_return items;
}

platform::Task<void> TrashSource::acceptDrop(DropInfo drop) {
    platform::assertMainThread("TrashSource.acceptDrop");
    // Kept alive to the end of the sequence, whoever lets go of it meanwhile.
    const std::shared_ptr<TrashSource> self = shared_from_this();
    // Strictly one at a time: for items A and B the order is close A, eject A, close B, eject B,
    // and only then the files.
    for (const DroppedItemRef& dropped : drop.items) {
        // Both services are offered every identity and pass over those that are not theirs, so no
        // kind is tested here.
        co_await closer_->close(dropped.identity);
        const VolumeEjectOutcome outcome = co_await volumes_->eject(dropped.identity);
        // NotApplicable matches neither branch, so a dropped window reports no eject. Both
        // callbacks must be set, as calling an empty std::function throws.
        if (outcome.as<VolumeEjectOutcome::Ejected>()) {
            onVolumeEjectSucceeded_();
        } else if (const auto* refused = outcome.as<VolumeEjectOutcome::Refused>()) {
            onVolumeEjectFailed_(refused->reason);
        }
    }
    std::vector<std::string> paths;
    for (const std::string& url : drop.files) {
        // An entry that yields no path is skipped and the others still go to the Trash.
        if (std::optional<std::string> path = FileUrl::path(url)) {
            paths.push_back(std::move(*path));
        }
    }
    // A drop of bar items alone ends here, with neither a trash call nor a signal.
    if (paths.empty()) {
        co_return;
    }
    co_await trash_->trash(std::move(paths));
    // Signalled after the move has been awaited, so a new listing reads the Trash as the move left
    // it. The lock gives null if the registry has gone meanwhile or the source was never
    // registered.
    if (auto registry = registry_.lock()) {
        registry->signal(id_);
    }
}

void TrashSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("TrashSource.register");
    // The trash's watch (its folders' and the mounts' notices) shows nothing of the first
    // picture, which reads the trash as it is.
    registration_.registerIn(
        registry, shared_from_this(),
        SourceRegistrationSlot::afterFirstPicture([trash = trash_](std::function<void()> handler) {
            return trash->onChange(std::move(handler));
        }));
    // Set last, so a registration that throws leaves the earlier registry remembered.
    registry_ = registry;
}

} // namespace vorlane
