// The probe router as the shell asks it at launch.
#pragma once

namespace vorlane::shell {

// Decides whether a probe takes the whole launch before the shell's own probe chain is asked.
class ProbeRouterPort {
public:
    virtual ~ProbeRouterPort() = default;
    virtual bool takesLaunch() = 0;
};

class NullProbeRouter final : public ProbeRouterPort {
public:
    bool takesLaunch() override { return false; }
};

} // namespace vorlane::shell
