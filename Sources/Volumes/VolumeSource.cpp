// Volume items, their identities and the mount notices.
#include "Sources/Volumes/VolumeSource.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

namespace {

// Lists mounted volumes as bar items that open their volume, and defines the text form that ties
// an item to its mount point. Item ID, identity and image token are all built from the mount
// point, and mountPoint() reverses the identity. Change notices from the service reach the
// registry through the slot filled at registration, while each listing reads the mounts afresh.
// Opening discards the service's answer, so a volume that did not open is not reported here.
platform::Task<void> openIgnoringAnswer(std::shared_ptr<VolumeService> volumes,
                                        std::string mountPoint) {
    platform::assertMainThread("VolumeSource.activate");
    (void)co_await volumes->open(std::move(mountPoint));
}

} // namespace

std::shared_ptr<VolumeSource> VolumeSource::create(std::string id,
                                                   std::shared_ptr<VolumeService> volumes,
                                                   std::function<bool()> isEnabled) {
    return std::shared_ptr<VolumeSource>(
        new VolumeSource(std::move(id), std::move(volumes), std::move(isEnabled)));
}

VolumeSource::VolumeSource(std::string id, std::shared_ptr<VolumeService> volumes,
                           std::function<bool()> isEnabled)
    : id_(std::move(id)), volumes_(std::move(volumes)), isEnabled_(std::move(isEnabled)) {}

platform::Task<std::vector<SourceItem>> VolumeSource::items(std::vector<OrderedItem> order) {
    (void)order;
    platform::assertMainThread("VolumeSource.items");
    std::vector<SourceItem> items;
    // Asked at each listing, so a changed switch shows in the next one. The function must be set,
    // since calling an empty one throws.
    if (!isEnabled_()) {
        co_return items;
    }
    for (const VolumeInfo& volume : volumes_->mountedVolumes()) {
        const ItemIdentity held = identity(volume.mountPoint);
        CapabilitySet capabilities;
        // The mount point is copied into the handler because `volume` refers into a list that
        // lasts only for this loop.
        capabilities.vend(CapabilityKeys::activate,
                          std::function<platform::Task<void>()>(
                              [volumes = volumes_, mountPoint = volume.mountPoint] {
                                  return openIgnoringAnswer(volumes, mountPoint);
                              }));
        items.push_back(SourceItem{
            itemID(held),
            held,
            Placement{std::string(primarySectionAffinity), ItemPlacement::end()},
            RenderSpec::icon(ImageRef::hostImage(imageToken(volume.mountPoint)), volume.name),
            std::move(capabilities),
            {}});
    }
    co_return items;
}

void VolumeSource::registerIn(std::shared_ptr<SourceRegistration> registry) {
    platform::assertMainThread("VolumeSource.register");
    // The volumes' watch shows nothing of the first picture, which reads the mounts as they are.
    registration_.registerIn(registry, shared_from_this(),
                             SourceRegistrationSlot::afterFirstPicture(
                                 [volumes = volumes_](std::function<void()> handler) {
                                     // The subscription captures the service and not the source.
                                     return volumes->onChange(std::move(handler));
                                 }));
}

// For "/Volumes/USB" this gives "volume:/Volumes/USB". The ejecter parses this form back, so the
// prefix must stay the one mountPoint() strips.
ItemIdentity VolumeSource::identity(std::string_view mountPoint) {
    return ItemIdentity{std::string(identityPrefix) + std::string(mountPoint)};
}

// The token brings its own prefix along, so the volume above becomes
// "item.volume.volume:/Volumes/USB".
std::string VolumeSource::itemID(const ItemIdentity& identity) {
    return "item.volume." + identity.token;
}

std::string VolumeSource::imageToken(std::string_view mountPoint) {
    return std::string(imageTokenPrefix) + std::string(mountPoint);
}

std::optional<std::string> VolumeSource::mountPoint(const ItemIdentity& identity) {
    const std::string& token = identity.token;
    // The size test rejects a bare "volume:", whose 7 characters are all prefix. An image token
    // such as "volume-icon:/Volumes/USB" fails the prefix test at its seventh character.
    if (!token.starts_with(identityPrefix) || token.size() == identityPrefix.size()) {
        return std::nullopt;
    }
    // The text is returned as it stands, without asking whether such a volume is mounted.
    return token.substr(identityPrefix.size());
}

} // namespace vorlane
