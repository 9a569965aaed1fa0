// Counting every leaf measurement on its way to the wrapped measurer.
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

CountingLeafMeasurer::CountingLeafMeasurer(std::shared_ptr<const LeafExtentResolving> base)
    : base_(std::move(base)) {
    if (!base_) {
        throw std::invalid_argument("CountingLeafMeasurer needs a measurer to wrap");
    }
}

ExtentDeclaration CountingLeafMeasurer::extent(const Leaf& leaf, Axis axis) const {
    platform::assertMainThread("CountingLeafMeasurer.extent");
    ++count_;
    return base_->extent(leaf, axis);
}

} // namespace vorlane
