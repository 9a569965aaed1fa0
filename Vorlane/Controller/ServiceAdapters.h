// The live implementations of what the trash item needs to discard what is dropped on it (a
// window closer over the window service, a volume ejecter that names the volume it could not
// eject), and the bar as the host service extensions reach under "bar".
#pragma once

#include "Engine/Extensions/BarService.h"
#include "Engine/Extensions/HostService.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Volumes/VolumeService.h"
#include "Sources/Windows/WindowService.h"

#include <memory>
#include <string>

namespace vorlane {

// Closes through the window service, which ignores identities that name no window.
class WindowCloserAdapter final : public WindowCloser, public HostService {
public:
    explicit WindowCloserAdapter(std::shared_ptr<WindowService> windows);
    platform::Task<void> close(ItemIdentity identity) override;

private:
    std::shared_ptr<WindowService> windows_;
};

// Ejects through the live ejecter. A refusal reports the volume by the name the bar shows it
// under (its mount point when the volume list no longer has it), followed by the system's reason
// in parentheses, so the notice built from it says which volume stayed and why.
class VolumeEjecterAdapter final : public VolumeEjecter, public HostService {
public:
    VolumeEjecterAdapter(std::shared_ptr<VolumeEjecter> ejecter,
                         std::shared_ptr<VolumeService> volumes);
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override;

    // "<volume> (<reason>)", or the volume alone when the system gave no reason.
    static std::string refusalMessage(const std::string& volume, const std::string& reason);

private:
    static platform::Task<VolumeEjectOutcome> run(std::shared_ptr<VolumeEjecter> ejecter,
                                                  std::shared_ptr<VolumeService> volumes,
                                                  ItemIdentity identity);

    std::shared_ptr<VolumeEjecter> ejecter_;
    std::shared_ptr<VolumeService> volumes_;
};

// The bar service, holding the bar's own weakly: once it is gone the frame is the zero rectangle
// and the length 0.
class BarServiceEntry final : public BarService, public HostService {
public:
    explicit BarServiceEntry(std::weak_ptr<const BarService> bar);
    platform::Rect barFrame() const override;
    double availableLength() const override;

private:
    std::weak_ptr<const BarService> bar_;
};

} // namespace vorlane
