// What the menu verification pass drives the real item source, resolution and menu code over
// instead of the machine's windows, Spaces, applications and trash: services that answer fixed
// or stored data and perform nothing, and the callbacks of its command and settings checks.
// Main thread only.
#pragma once

#include "Engine/Commands/CommandRegistry.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/InertProbeBar.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {

// The windows it was made with, in their order; no focus order, no capture, and every verb does
// nothing.
class StubWindowService final : public InertProbeWindowService {
public:
    explicit StubWindowService(std::vector<WindowInfo> windows);

    std::vector<WindowInfo> currentWindows() const override;

private:
    const std::vector<WindowInfo> windows_;
};

// One Space, "space.1", holding no windows; a switch does nothing and a change handler is never
// called.
class StubSpaceService final : public InertProbeSpaceService {
public:
    static constexpr std::string_view onlySpace = "space.1";

    std::optional<std::string> currentSpace() const override;
    std::optional<std::string> currentPhysicalSpace() const override;
    std::vector<std::string> orderedSpaces() const override;
};

// A trash whose emptiness is fixed when it is made: trashing and emptying change nothing.
class FixedTrashService final : public TrashService {
public:
    explicit FixedTrashService(bool empty);

    bool isEmpty() const override;
    platform::Task<void> trash(std::vector<std::string> paths) override;
    platform::Task<void> empty() override;
    void open() override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override;

private:
    const bool empty_;
};

// No icon, no name, nothing running, and every verb does nothing: the fixture bar's application
// service answers exactly so.
using StubAppService = DragProbeAppService;

// The cell the settings dispatch handler sets: false when made, true from the first time the
// handler runs on.
struct SettingsDispatchCell {
    bool dispatched = false;
};

// The command action that records, in the cell it shares, that a dispatched command reached it.
// It captures nothing else and never fails.
CommandAction settingsDispatchHandler(std::shared_ptr<SettingsDispatchCell> cell);

// The media sweep answers of the pages the pass builds: nothing to reclaim, whatever the store
// holds; the reclaim reads and removes nothing and calls its completion before it returns.
AssetSweepStatus assetSweepStatusReadStub();
void reclaimUnusedMediaStub(std::function<void(AssetSweepStatus)> done);

} // namespace vorlane::probes
