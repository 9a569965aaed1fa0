// An upstream over one item source: its items for an empty order, unchanged.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Sources/Grouping/UpstreamItems.h"

#include <memory>

namespace vorlane {

class SourceUpstream final : public UpstreamItems {
public:
    explicit SourceUpstream(std::shared_ptr<ItemSource> source);

    platform::Task<std::vector<SourceItem>> currentItems() override;

    const std::shared_ptr<ItemSource>& source() const { return source_; }

private:
    std::shared_ptr<ItemSource> source_;
};

} // namespace vorlane
