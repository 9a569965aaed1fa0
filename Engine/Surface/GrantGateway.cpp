// Re-reading the grants and telling the handlers of a change.
#include "Engine/Surface/GrantGateway.h"

#include <utility>

namespace vorlane {

GrantGateway::GrantGateway(std::shared_ptr<const GrantPreflightReading> reader)
    : reader_(std::move(reader)) {}

GrantState GrantGateway::recheck() {
    GrantState state;
    state.axTrust = reader_->isGranted(GrantKind::axTrust);
    state.screenCapture = reader_->isGranted(GrantKind::screenCapture);
    if (current_ && *current_ == state) {
        return state;
    }
    current_ = state;
    // A handler may register another; call the ones present now.
    const auto handlers = handlers_;
    for (const auto& handler : handlers) {
        handler(state);
    }
    return state;
}

void GrantGateway::onChange(Handler handler) {
    handlers_.push_back(std::move(handler));
}

} // namespace vorlane
