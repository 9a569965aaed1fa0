// The item source of the mounted volumes: one item per volume, with its own icon and name,
// opening it when activated. Dropping one on the Trash ejects it, so this also fixes the volume
// identity that the ejecter parses back.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Volumes/VolumeService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only. Made through create(): its change subscription holds it weakly.
class VolumeSource final : public ItemSource, public std::enable_shared_from_this<VolumeSource> {
public:
    static constexpr std::string_view identityPrefix = "volume:";
    static constexpr std::string_view imageTokenPrefix = "volume-icon:";

    static std::shared_ptr<VolumeSource>
    create(std::string id, std::shared_ptr<VolumeService> volumes, std::function<bool()> isEnabled);
    // Disposes the change subscription and the registration it holds.
    ~VolumeSource() override = default;
    VolumeSource(const VolumeSource&) = delete;
    VolumeSource& operator=(const VolumeSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    // Nothing while switched off (the service is not asked); otherwise one item per mounted
    // volume, in the service's order, in "primary" at the end.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Registers with the registry (its error propagates and nothing changes), replaces the change
    // subscription by one that signals this source on it, then stores the new token and disposes
    // the one it replaces.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }
    bool hasChangeSubscription() const { return registration_.hasSubscription(); }

    // "volume:" and the mount point.
    static ItemIdentity identity(std::string_view mountPoint);
    static std::string itemID(const ItemIdentity& identity);
    static std::string imageToken(std::string_view mountPoint);
    // The mount point of a volume identity: the text after "volume:" when it is not empty.
    static std::optional<std::string> mountPoint(const ItemIdentity& identity);

private:
    VolumeSource(std::string id, std::shared_ptr<VolumeService> volumes,
                 std::function<bool()> isEnabled);

    std::string id_;
    std::shared_ptr<VolumeService> volumes_;
    std::function<bool()> isEnabled_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
