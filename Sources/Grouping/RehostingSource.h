// An item source that re-hosts an upstream's items: each item rewritten (or dropped) and given a
// new identifier.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Sources/Grouping/UpstreamItems.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlane {

class RehostingSource final : public ItemSource {
public:
    // Both run on the main thread. `transform` rewrites an item or drops it (absent); `reID` gives
    // the rewritten item's new identifier.
    using Transform = std::function<std::optional<SourceItem>(const SourceItem&)>;
    using ReID = std::function<std::string(const SourceItem&)>;

    RehostingSource(std::string id, std::shared_ptr<UpstreamItems> upstream, Transform transform,
                    ReID reID);

    std::string id() const override { return id_; }
    // The upstream's items, rewritten in order; the order given is ignored. Identifiers that
    // reID makes equal are not merged.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

private:
    std::string id_;
    std::shared_ptr<UpstreamItems> upstream_;
    Transform transform_;
    ReID reID_;
};

} // namespace vorlane
