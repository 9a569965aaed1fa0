#include "Platform/Simulated/SimulatedPanelWindowSystem.h"

namespace vorlane::platform {

void SimulatedPanelWindowSystem::declareStates(std::uint64_t window, const PanelWindowStates&) {
    requests_.push_back("states " + std::to_string(window));
}

void SimulatedPanelWindowSystem::restack(std::uint64_t window, std::uint64_t sibling, bool above) {
    requests_.push_back("restack " + std::to_string(window) + (above ? " above " : " below ") +
                        std::to_string(sibling));
}

void SimulatedPanelWindowSystem::setCompositing(bool compositing) {
    if (compositing == compositing_) {
        return;
    }
    compositing_ = compositing;
    const auto observers = compositingObservers_;
    observers->callEach();
}

std::shared_ptr<Disposable>
SimulatedPanelWindowSystem::observeCompositing(std::function<void()> changed) {
    const auto id = compositingObservers_->add([changed = std::move(changed)] { changed(); });
    return makeRegistryToken<HandlerList<>>(
        compositingObservers_, [id](HandlerList<>& observers) { observers.remove(id); });
}

void SimulatedPanelWindowSystem::focus(std::uint64_t window) {
    requests_.push_back("focus " + std::to_string(window));
    focused_ = window;
}

void SimulatedPanelWindowSystem::returnFocus(std::uint64_t previous) {
    requests_.push_back("return-focus " + std::to_string(previous));
    focused_ = previous;
}

void SimulatedPanelWindowSystem::hearKeys(std::uint64_t window) {
    requests_.push_back("hear-keys " + std::to_string(window));
}

std::optional<bool> SimulatedPanelWindowSystem::standsUncovered(std::uint64_t window) {
    requests_.push_back("uncovered? " + std::to_string(window));
    if (!stacking_) {
        return std::nullopt;
    }
    return platform::standsUncovered(window, *stacking_);
}

} // namespace vorlane::platform
