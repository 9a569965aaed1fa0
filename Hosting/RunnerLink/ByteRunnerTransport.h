// The host side of the runner link over a byte channel: records written as JSON messages, and
// the empty list or absent in place of a message that cannot be written or a reply that cannot
// be read.
#pragma once

#include "Hosting/RunnerLink/RunnerByteLink.h"
#include "Hosting/RunnerLink/RunnerTransport.h"

#include <memory>

namespace vorlane {

class ByteRunnerTransport final : public RunnerTransport {
public:
    // Throws std::invalid_argument for a null link.
    explicit ByteRunnerTransport(std::shared_ptr<RunnerByteLink> link);

    // An order that cannot be written gives the empty list and sends nothing; a reply that does
    // not read as a list of wire items (one bad item spoils the whole reply) gives the empty list.
    platform::Task<std::vector<WireSourceItem>> pollItems(std::vector<OrderedItem> order) override;
    // An invocation that cannot be written gives absent and sends nothing; a reply that does not
    // read as a result gives absent.
    platform::Task<CapabilityInvocationResult> invoke(CapabilityInvocation invocation) override;
    // A reply that is not an array of strings gives none.
    platform::Task<std::vector<std::string>> decorationIDs() override;
    // A request that cannot be written gives none and sends nothing; so does a reply that does
    // not read as a decoration result.
    platform::Task<std::optional<WireDecorationResult>>
    decorate(DecorationRequest request) override;

private:
    std::shared_ptr<RunnerByteLink> link_;
};

} // namespace vorlane
