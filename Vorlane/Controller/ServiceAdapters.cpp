// The window closer, the volume ejecter and the bar service of the host service catalogue.
#include "Vorlane/Controller/ServiceAdapters.h"

#include "Platform/Faults/PlantedFault.h"
#include "Sources/Volumes/VolumeSource.h"

namespace vorlane {

WindowCloserAdapter::WindowCloserAdapter(std::shared_ptr<WindowService> windows)
    : windows_(std::move(windows)) {}

platform::Task<void> WindowCloserAdapter::close(ItemIdentity identity) {
    return windows_->close(std::move(identity));
}

VolumeEjecterAdapter::VolumeEjecterAdapter(std::shared_ptr<VolumeEjecter> ejecter,
                                           std::shared_ptr<VolumeService> volumes)
    : ejecter_(std::move(ejecter)), volumes_(std::move(volumes)) {}

std::string VolumeEjecterAdapter::refusalMessage(const std::string& volume,
                                                 const std::string& reason) {
    if (reason.empty()) {
        return volume;
    }
    return volume + " (" + reason + ")";
}

platform::Task<VolumeEjectOutcome> VolumeEjecterAdapter::eject(ItemIdentity identity) {
    return run(ejecter_, volumes_, std::move(identity));
}

platform::Task<VolumeEjectOutcome> VolumeEjecterAdapter::run(std::shared_ptr<VolumeEjecter> ejecter,
                                                             std::shared_ptr<VolumeService> volumes,
                                                             ItemIdentity identity) {
    const auto mountPoint = VolumeSource::mountPoint(identity);
    // The name is read before the eject: a volume that did go leaves the list.
    std::string name = mountPoint.value_or(identity.token);
    if (mountPoint && volumes) {
        for (const auto& volume : volumes->mountedVolumes()) {
            if (volume.mountPoint == *mountPoint && !volume.name.empty()) {
                name = volume.name;
                break;
            }
        }
    }
    // The planted fault the volume hold probe must catch: a volume taken by the trash counts as
    // ejected though nothing unmounted it.
    if (mountPoint && platform::plantedFault("volume-eject-claims-without-unmounting")) {
        co_return VolumeEjectOutcome::ejected();
    }
    VolumeEjectOutcome outcome = co_await ejecter->eject(identity);
    if (const auto* refused = outcome.as<VolumeEjectOutcome::Refused>()) {
        co_return VolumeEjectOutcome::refused(refusalMessage(name, refused->reason));
    }
    co_return outcome;
}

BarServiceEntry::BarServiceEntry(std::weak_ptr<const BarService> bar) : bar_(std::move(bar)) {}

platform::Rect BarServiceEntry::barFrame() const {
    if (const auto bar = bar_.lock()) {
        return bar->barFrame();
    }
    return platform::Rect::zero();
}

double BarServiceEntry::availableLength() const {
    if (const auto bar = bar_.lock()) {
        return bar->availableLength();
    }
    return 0.0;
}

} // namespace vorlane
