// A leaf measurer that counts the measurements it is asked for and passes each to the measurer it
// wraps, so checks of the render path can tell whether a pass measured again.
#pragma once

#include "Engine/Layout/LeafExtents.h"

#include <cstdint>
#include <memory>

namespace vorlane {

// Main thread only.
class CountingLeafMeasurer final : public LeafExtentResolving {
public:
    explicit CountingLeafMeasurer(std::shared_ptr<const LeafExtentResolving> base);

    // Counts every request, whatever the leaf, then answers what the wrapped measurer answers.
    ExtentDeclaration extent(const Leaf& leaf, Axis axis) const override;

    std::int64_t count() const { return count_; }
    const std::shared_ptr<const LeafExtentResolving>& base() const { return base_; }

private:
    std::shared_ptr<const LeafExtentResolving> base_; // never null
    mutable std::int64_t count_ = 0;
};

} // namespace vorlane
