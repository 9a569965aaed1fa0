// The window hit test of a desktop without a window server of its own: it reads a stack of
// top-level windows that someone else keeps (the program's own panels, as they stack them) and
// answers as a window server would, honouring each window's input region.
#pragma once

#include "Platform/Desktop/WindowHitTest.h"

#include <functional>
#include <optional>
#include <vector>

namespace vorlane::platform {

class SimulatedWindowHitTest final : public WindowHitTest {
public:
    // Bottom of the stack first; none when it cannot be read.
    using StackSource = std::function<std::optional<std::vector<HitTestWindow>>()>;

    // `root` is the number a point over no window reads.
    SimulatedWindowHitTest(StackSource stack, std::uint64_t root);

    std::optional<std::uint64_t> windowAt(Point displayPoint,
                                          std::optional<std::uint64_t> passingOver) override;
    // A listed window is its own top-level window: this stack holds no window inside another.
    std::optional<std::uint64_t> topLevelOf(std::uint64_t window) override;

private:
    StackSource stack_;
    std::uint64_t root_;
};

} // namespace vorlane::platform
