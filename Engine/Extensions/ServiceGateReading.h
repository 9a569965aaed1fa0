// The gate of a per-extension service proxy: whether the extension holding the proxy tried a
// contribution its manifest does not declare.
#pragma once

namespace vorlane {

class ServiceGateReading {
public:
    virtual ~ServiceGateReading();
    // Goes from false to true once and never back.
    virtual bool gateViolated() const = 0;
};

} // namespace vorlane
