// The item source of the system's status items (menu bar extras), one item per extra drawn with
// its owner's image. The items offer no verb. No built-in extension list loads it yet.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/StatusItems/StatusItemService.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. Made through create() because registering hands the registry a shared
// reference to it.
class StatusItemSource final : public ItemSource,
                               public std::enable_shared_from_this<StatusItemSource> {
public:
    static std::shared_ptr<StatusItemSource> create(std::string id,
                                                    std::shared_ptr<StatusItemService> service);
    // Disposes the registration it holds.
    ~StatusItemSource() override = default;
    StatusItemSource(const StatusItemSource&) = delete;
    StatusItemSource& operator=(const StatusItemSource&) = delete;

    std::string id() const override { return id_; }
    bool readsOrder() const override { return false; }
    // One item per extra, in the service's order, in "primary" at the end, without a title.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Registers (its error propagates and nothing changes), stores the new token and disposes
    // the one it replaces. It subscribes to nothing.
    void registerIn(std::shared_ptr<SourceRegistration> registry);
    bool hasRegistration() const { return registration_.hasRegistration(); }

    // "item." and the record's identity token.
    static std::string itemID(const StatusItemInfo& info);

private:
    StatusItemSource(std::string id, std::shared_ptr<StatusItemService> service);

    std::string id_;
    std::shared_ptr<StatusItemService> service_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
