// The surface a material realizer draws with.
#include "Hosting/Materials/BarSurface.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

HostedSurfaceContent::~HostedSurfaceContent() = default;

BarSurface::BarSurface(std::optional<platform::SRGBColor> fill) : fill_(fill) {}

void BarSurface::setFill(std::optional<platform::SRGBColor> fill) {
    platform::assertMainThread("BarSurface.setFill");
    // An equal value returns early, so a realizer may set the same fill on every apply without
    // causing a redraw.
    if (fill_ == fill) {
        return;
    }
    fill_ = fill;
    changed();
}

void BarSurface::setBackdrop(std::optional<SurfaceBackdrop> backdrop) {
    platform::assertMainThread("BarSurface.setBackdrop");
    if (backdrop_ == backdrop) {
        return;
    }
    backdrop_ = backdrop;
    changed();
}

void BarSurface::setHosted(std::shared_ptr<HostedSurfaceContent> hosted) {
    platform::assertMainThread("BarSurface.setHosted");
    // Compares pointers, not content: a change inside the same hosted object is not announced
    // here.
    if (hosted_ == hosted) {
        return;
    }
    hosted_ = std::move(hosted);
    changed();
}

void BarSurface::changed() const {
    if (observer_) {
        // Calls a copy, because an observer that calls setObserver() while running would otherwise
        // replace the very function being executed.
        const auto observer = observer_;
        observer();
    }
}

} // namespace vorlane
