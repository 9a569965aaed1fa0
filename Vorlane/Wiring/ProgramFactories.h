// What the program builds the bar controller from today: the built-in candidates of the
// features whose extensions exist, the host-lifetime stores read from the support folder, and
// the makers of every coordinator (the real ones as they land, the interim ones until then): the
// bar's panel is the bar panel substrate, its render coordinator and hover towers the real ones,
// and its input router the real one when the inputs carry the router's live services.
#pragma once

#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/UI/Screens.h"
#include "Sources/Applications/RecentApplicationsReader.h"
#include "Sources/Files/FileProbe.h"
#include "Vorlane/Background/BackgroundServices.h"
#include "Vorlane/Chrome/BarLengthMemory.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Render/MotionObserver.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Wiring/ProgramInputRouter.h"
#include "Vorlane/Wiring/RenderCoordinatorAdapter.h"

#include <filesystem>
#include <memory>

namespace vorlane {

// Answers the candidate its row in `BuiltInFeatures` makes, and nothing for a feature without one
// (it loads as "not built").
class BundledBuiltInCandidates final : public BuiltInCandidates {
public:
    // Without `applicationState` the application commands load as not built.
    BundledBuiltInCandidates(std::shared_ptr<FileProbe> files,
                             std::shared_ptr<RecentApplicationsReader> recentApplications,
                             ApplicationVerbsMenu::StateReader applicationState = {});
    std::optional<ExtensionCandidate> candidate(const BuiltInRequest& request) override;

private:
    BuiltInMakerInputs inputs_;
};

// The stores of the host's life, in this order: the configuration file and the bar-state file
// assessed into the damage ledger; the bar-state store on it; the state of the file at `stateURL`
// (none when there is no file); the user groups seeded with that state's groups; empty membership,
// look and preference stores; the existence oracle over the Space service (3 misses at least 1 s
// apart).
HostLifetimeServices makeHostLifetimeServices(const std::shared_ptr<SpaceService>& spaces,
                                              std::shared_ptr<StoreDamageLedger> ledger,
                                              const std::filesystem::path& stateURL,
                                              platform::Executor& executor);

// What the program's makers are built over.
struct ProgramFactoryInputs {
    std::shared_ptr<FileProbe> files;
    std::shared_ptr<RecentApplicationsReader> recentApplications;
    // Where the bar's host images come from: application icons from the index (whose
    // resolutions bring a waiting icon in) and the workspace's running applications, which also
    // name the items for assistive programs. Never null.
    std::shared_ptr<InstalledApplicationIndex> installedApplications;
    std::shared_ptr<platform::Workspace> workspace;
    // The panel's surroundings; empty ones are the program's (PanelDisplayAccess gates display).
    BarPanelSubstrate::Services panelServices;
    // Whether an application runs and is hidden, for the application commands; empty loads
    // them as not built.
    ApplicationVerbsMenu::StateReader applicationState;
    // The input router's live services; without them nothing on the bar answers the pointer.
    std::optional<input::ProgramInputServices> input;
    // Pictures of the screen under the bar, for the legibility of its items over a translucent
    // surface; without them the items read their surface tone. The towers also take one frame
    // of a window through a short stream when its capture gives nothing.
    std::shared_ptr<platform::ScreenCapture> screenCapture;
    // The towers' captures of single windows and the window list they read bounds from; without
    // them every tower cell shows its application's icon.
    std::shared_ptr<platform::WindowCapture> windowCapture;
    std::shared_ptr<platform::WindowServer> windowServer;
    // The screens a tower is placed within; the toolkit's when absent.
    std::shared_ptr<const platform::Screens> screens;
    // The stored media and the canvas the bar's background draws with; empty ones leave canvas
    // materials to their fills.
    BackgroundServices background;
    // Told what every motion step of the render coordinator does; none for the bar a person
    // uses, whose motion then tells nobody.
    std::shared_ptr<MotionObserver> motionObserver;
    // The bar's settled length from the start before, laying out the panel before its first pass
    // measures the items; none lays it out at the empty length.
    std::shared_ptr<BarLengthMemory> lengthMemory;
};

// The render coordinator over the parts the controller hands its render maker: the panel (which
// must be the bar panel substrate the program's panel maker made), resolution host, settings,
// chrome strategies, input bindings, badge kinds and render override store, with the program's
// chrome coordinator (which the parts must carry) and the bar's render stages; its drag port is
// the input coordinator's router when the inputs carry its services, and its motion observer the
// inputs' (none without one). The index's change callback is chained: whatever was subscribed
// still runs first, then the coordinator takes the new icons in.
std::shared_ptr<RenderCoordinatorAdapter>
makeProgramRenderCoordinator(const RenderParts& parts, const ProgramFactoryInputs& inputs,
                             platform::Executor& executor);

// The makers of the program: the panel, sections, compaction, candidates and coordinators.
BarControllerFactories programFactories(ProgramFactoryInputs inputs, platform::Executor& executor);

} // namespace vorlane
