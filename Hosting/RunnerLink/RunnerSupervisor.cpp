// The runner supervisor's transports and deaths; its calls are in the header.
#include "Hosting/RunnerLink/RunnerSupervisor.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

// Finds or makes the transport for an extension, with live_ holding the one in use and the ledger
// deciding whether there may be one. Both runnerDied and a timed-out call record a failure and
// erase the entry, so the next lookup goes back to the ledger and then the factory.
RunnerSupervisor::RunnerSupervisor(std::shared_ptr<QuarantineLedger> ledger,
                                   std::shared_ptr<RunnerTransportFactory> factory)
    : ledger_(std::move(ledger)), factory_(std::move(factory)) {
    if (!ledger_ || !factory_) {
        throw std::invalid_argument("RunnerSupervisor: null ledger or factory");
    }
}

std::shared_ptr<RunnerTransport> RunnerSupervisor::transport(const std::string& id) {
    platform::assertMainThread("RunnerSupervisor.transport");
    // Checked before live_, so quarantine wins even over a transport still in use.
    if (ledger_->isQuarantined(id)) {
        return nullptr;
    }
    if (const auto found = live_.find(id); found != live_.end()) {
        return found->second;
    }
    auto made = factory_->makeTransport(id);
    if (made) {
        live_[id] = made;
    } else {
        live_.erase(id);
    }
    return made;
}

void RunnerSupervisor::runnerDied(const std::string& id) {
    platform::assertMainThread("RunnerSupervisor.runnerDied");
    ledger_->recordFailure(id);
    live_.erase(id);
}

} // namespace vorlane
