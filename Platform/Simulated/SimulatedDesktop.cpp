// The simulated desktop: its parts made over one shared state.
#include "Platform/Simulated/SimulatedDesktop.h"

namespace vorlane::platform {
namespace {

SimulatedDesktopState& shared(SimulatedDesktop& desktop) {
    return static_cast<SimulatedDesktopState&>(desktop);
}

} // namespace

std::shared_ptr<SimulatedDesktop> SimulatedDesktop::create() {
    return std::shared_ptr<SimulatedDesktop>(new SimulatedDesktop());
}

// The parts are given the state (the first base, made already) and the parts they call; a part
// made later is only referred to until then.
SimulatedDesktop::SimulatedDesktop()
    : SimulatedWindows(shared(*this), *this), SimulatedSpaces(shared(*this)),
      SimulatedWorkspace(shared(*this), *this), SimulatedElements(shared(*this), *this, *this),
      SimulatedPointerPoster(shared(*this)), SimulatedWindowCapture(shared(*this)),
      SimulatedScreenCapture(shared(*this)) {}

SimulatedDesktop::~SimulatedDesktop() = default;

DesktopServices SimulatedDesktop::services() {
    const auto self = std::static_pointer_cast<SimulatedDesktop>(shared_from_this());
    return DesktopServices{self, self, self, self, self, nullptr, self, self};
}

std::weak_ptr<SimulatedDesktop> SimulatedDesktop::weakSelf() {
    if (const auto held = weak_from_this().lock()) {
        return std::static_pointer_cast<SimulatedDesktop>(held);
    }
    return {};
}

} // namespace vorlane::platform
