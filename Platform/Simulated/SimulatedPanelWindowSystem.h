// The panels' window system as a script answers it: the stacking list is set by hand, focus and
// compositing are plain values, and every request is recorded, so the code that asks whether a
// panel stands uncovered can be driven without an X server.
#pragma once

#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Desktop/WindowCoverage.h"
#include "Platform/Lifetime/HandlerList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedPanelWindowSystem final : public PanelWindowSystem {
public:
    void declareStates(std::uint64_t window, const PanelWindowStates& states) override;
    void restack(std::uint64_t window, std::uint64_t sibling, bool above) override;
    std::uint64_t focusedWindow() override { return focused_; }
    void focus(std::uint64_t window) override;
    void returnFocus(std::uint64_t previous) override;
    void hearKeys(std::uint64_t window) override;
    bool compositing() override { return compositing_; }
    void flush() override {}
    // From the scripted stacking list; none while no list is set.
    std::optional<bool> standsUncovered(std::uint64_t window) override;

    // Bottom first; none: a window manager that keeps no list.
    void setStacking(std::optional<std::vector<StackedWindow>> bottomFirst) {
        stacking_ = std::move(bottomFirst);
    }
    // Tells the observers when it changes.
    void setCompositing(bool compositing);
    std::shared_ptr<Disposable> observeCompositing(std::function<void()> changed) override;
    bool blursBehind() override { return blursBehind_; }
    void setBlursBehind(bool blurs) { blursBehind_ = blurs; }
    void declareBlurBehind(std::uint64_t window,
                           const std::optional<std::vector<Rect>>& region) override {
        if (region) {
            blurRegions_[window] = *region;
        } else {
            blurRegions_.erase(window);
        }
    }
    // The blur region each window names now.
    const std::map<std::uint64_t, std::vector<Rect>>& blurRegions() const { return blurRegions_; }
    // What was asked, in order ("states <window>", "restack <window> above|below <sibling>",
    // "focus <window>", "return-focus <window>", "hear-keys <window>", "uncovered? <window>").
    const std::vector<std::string>& requests() const { return requests_; }

private:
    std::optional<std::vector<StackedWindow>> stacking_;
    std::uint64_t focused_ = 0;
    bool compositing_ = true;
    std::shared_ptr<HandlerList<>> compositingObservers_ = std::make_shared<HandlerList<>>();
    bool blursBehind_ = false;
    std::map<std::uint64_t, std::vector<Rect>> blurRegions_;
    std::vector<std::string> requests_;
};

} // namespace vorlane::platform
