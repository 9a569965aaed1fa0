// The inert probe bar and its settings: window, Space and application services that report
// nothing and ignore every command, the program's bar controller over them (never started), a
// settings model whose host actions reach neither the bar, the stores nor the system, an outline
// of its destinations, and a renderer that lays one destination out in a detail pane drawn where
// no window shows it and lends it, as the inspection lends a page, for one call. Main thread
// only.
#pragma once

#include "Engine/Configuration/SettingsSection.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"
#include "Sources/Windows/AppService.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Wiring/ProgramBarBase.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// No windows, no focus, no capture; every verb does nothing.
class InertProbeWindowService : public WindowService {
public:
    std::vector<WindowInfo> currentWindows() const override;
    std::vector<ItemIdentity> focusOrder() const override;
    platform::Task<std::optional<std::string>> captureToken(ItemIdentity window) override;
    platform::Task<void> minimize(ItemIdentity window) override;
    platform::Task<void> close(ItemIdentity window) override;
    platform::Task<void> raise(ItemIdentity window) override;
    platform::Task<void> hide(ItemIdentity window) override;
    platform::Task<void> reveal(ItemIdentity window) override;
    platform::Task<void> move(ItemIdentity window, platform::Point origin) override;
    platform::Task<void> resize(ItemIdentity window, platform::Size size) override;
    platform::Task<void> arrange(ItemIdentity window, platform::Rect frame) override;
    platform::Task<void> newWindow(ItemIdentity window) override;
};

// No Space at all; a change handler is dropped and never called.
class InertProbeSpaceService : public SpaceService {
public:
    std::optional<std::string> currentSpace() const override;
    std::optional<std::string> currentPhysicalSpace() const override;
    std::vector<std::string> orderedSpaces() const override;
    platform::Task<void> requestSwitch(std::string spaceID) override;
    std::shared_ptr<platform::Disposable> onSpaceChange(std::function<void()> handler) override;
    std::vector<std::string> windowSpaces(std::uint32_t windowNumber) const override;
    std::vector<WindowInfo> windows(const std::string& spaceID) const override;
    std::vector<FullscreenWindow> fullscreenWindows() const override;
};

// No icon, no name (answered by the service itself, not by the interface's default), nothing
// running: the fixture bar's application service answers exactly so.
using InertProbeAppService = DragProbeAppService;

// The program's controller over the three inert services, built but never started.
std::shared_ptr<BarController>
initForInertProbeServices(ProgramBarBase base, const ScreenMetrics& screen,
                          std::shared_ptr<InertProbeWindowService> windows,
                          std::shared_ptr<InertProbeSpaceService> spaces,
                          std::shared_ptr<InertProbeAppService> apps,
                          std::function<void()> openSettings, std::function<void()> onChromeChange);

// The settings model over the controller's declared panes, answering as a window no program
// serves (the badge kinds the controller has now); it reads no stored value for any setting.
std::shared_ptr<const SettingsHostModel> makeProbeSettingsModel(const BarController& controller);

// One destination of the settings model: its title and the sections of its owned sections, in
// order, without their owners.
struct ProbeDestinationOutline {
    std::string title;
    std::vector<SettingsSection> sections;

    bool operator==(const ProbeDestinationOutline&) const = default;
};
std::vector<ProbeDestinationOutline> outlineSettingsDestinations(const BarController& controller);

// What the rows hidden behind a visibility condition read while one page renders.
struct ProbeGateContext {
    bool showGated = false;
    std::map<std::string, std::string> gateValues;
};
// The gate context of a render: gated rows show under VORLANE_PROBE_PANES_GATED (any value,
// `panesGatedSet`) or when gate values are given; the values are the given ones, else the
// sections' opening values.
ProbeGateContext probeGateContext(const std::vector<SettingsSection>& sections,
                                  const std::optional<std::map<std::string, std::string>>& given,
                                  bool panesGatedSet);
// The value a rendered page reads for any setting: nothing unless gated rows show; "true" when
// there are no gate values; else the key's gate value, or "true" without one.
std::optional<std::string> probeGateValue(const ProbeGateContext& context, const std::string& key);
// The opening values of every row's visibility condition, in row order, a later row's value for
// a key replacing an earlier one's.
std::map<std::string, std::string> rowOpeningValues(const std::vector<SettingsSection>& sections);

// Lays the sections out as the page "probe.<title>" (every section owned by the chrome
// extension) in a fresh detail pane `width` x `height` points, each row reading its value through
// `value`, every custom view and list made over answers that reach nothing, its whole tree laid
// out again when `layOutWholeTree`, and lends the page to `read` for that call only.
using ProbeSettingValue = std::function<std::optional<std::string>(const std::string& key)>;
void readProbeSettingsPage(const std::string& title, const std::vector<SettingsSection>& sections,
                           ProbeSettingValue value, int width, int height, bool layOutWholeTree,
                           const std::function<void(const inspection::LentSettingsPage&)>& read);

// Lays the sections out so in a pane 700 points wide and max(rows × 150, 700) high, the rows read
// through the gate context, and lends the page to `read` for that call only.
// VORLANE_PROBE_PANES_GATED is read from the process environment.
void renderSettingsPaneForProbe(
    const std::string& title, const std::vector<SettingsSection>& sections,
    const std::optional<std::map<std::string, std::string>>& gateValues,
    const std::function<void(const inspection::LentSettingsPage&)>& read);

} // namespace vorlane::probes
