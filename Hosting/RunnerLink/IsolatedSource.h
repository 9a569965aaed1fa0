// The host-side item source of an extension hosted by the runner program: its items come over a
// runner transport, and their capabilities call back across it.
#pragma once

#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/WireSourceItem.h"
#include "Hosting/RunnerLink/RunnerTransport.h"

#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only.
class IsolatedSource final : public ItemSource {
public:
    // Throws std::invalid_argument for a null transport.
    IsolatedSource(std::string id, bool readsOrder, std::shared_ptr<RunnerTransport> transport);

    std::string id() const override { return id_; }
    bool readsOrder() const override { return readsOrder_; }

    // The runner's items for the order, each raised to a source item (see raisedFromWire).
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // The source item a wire item stands for: the look of the same case, the same identifier,
    // identity, placement and traits, and for each capability key a raw handler that sends the
    // argument bytes to the runner as an invocation of that key naming this item's identity. The
    // handler gives the bytes of a value, fails with TransportFailure::handlerThrew for a
    // failure and with TransportAbsence::keyNotVendedByRunner for absent.
    static SourceItem raisedFromWire(const WireSourceItem& item,
                                     std::shared_ptr<RunnerTransport> transport);

private:
    std::string id_;
    bool readsOrder_;
    std::shared_ptr<RunnerTransport> transport_;
};

} // namespace vorlane
