// The applications that have stopped answering, and a report whenever that list changes.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vorlane {

// Never fails; an implementation that guards its state with a lock may be called from any
// thread, and delivers the change handler on the main thread.
class UnresponsivenessService {
public:
    virtual ~UnresponsivenessService() = default;

    // In no particular order; empty when every application answers.
    virtual std::vector<std::string> unresponsiveBundleIDs() const = 0;
    // Installs the handler called whenever that list changes, replacing an earlier one.
    virtual void setOnChange(std::function<void()> handler) = 0;
};

} // namespace vorlane
