// The host's channel to the runner program at the level of bytes: each request is one message
// and gets exactly one reply message.
#pragma once

#include "Hosting/RunnerLink/LinkMessage.h"
#include "Platform/Scheduling/Task.h"

namespace vorlane {

// Main thread. Sending does not fail: a reply that cannot be had comes back as the empty
// message, which no reader takes for a record.
class RunnerByteLink {
public:
    virtual ~RunnerByteLink() = default;

    // A JSON array of OrderedItem out, a JSON array of WireSourceItem back.
    virtual platform::Task<LinkBytes> sendPoll(LinkBytes order) = 0;
    // A CapabilityInvocation out, a CapabilityInvocationResult back.
    virtual platform::Task<LinkBytes> sendInvoke(LinkBytes invocation) = 0;
    // Nothing out, a JSON array of decoration identifiers back; the empty message unless the link
    // carries decorations.
    virtual platform::Task<LinkBytes> sendDecorationIDs();
    // A DecorationRequest out, a WireDecorationResult back; the empty message unless the link
    // carries decorations.
    virtual platform::Task<LinkBytes> sendDecorate(LinkBytes request);
};

} // namespace vorlane
