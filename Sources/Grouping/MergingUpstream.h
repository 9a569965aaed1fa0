// An upstream over several upstreams: their items one after another, each item identifier once,
// the first upstream to yield an identifier winning.
#pragma once

#include "Sources/Grouping/UpstreamItems.h"

#include <memory>
#include <vector>

namespace vorlane {

class MergingUpstream final : public UpstreamItems {
public:
    explicit MergingUpstream(std::vector<std::shared_ptr<UpstreamItems>> upstreams);

    // Asks the upstreams in order, one at a time; a repeated identifier is dropped wherever it
    // repeats, also inside one upstream. No upstreams give nothing.
    platform::Task<std::vector<SourceItem>> currentItems() override;

private:
    std::vector<std::shared_ptr<UpstreamItems>> upstreams_;
};

} // namespace vorlane
