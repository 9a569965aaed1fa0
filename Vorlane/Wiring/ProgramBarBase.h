// What the shell hands over of the program's composition for bars built beside the user's: every
// live service but the window, Space and application services, and the inputs of the program's
// makers. The shell installs the maker once its live services exist; whoever builds such a bar
// replaces the three services with its own, so that bar differs from the program's in those three
// and nothing else.
#pragma once

#include "Platform/Applications/ApplicationDirectory.h"
#include "Vorlane/Controller/BarControllerServices.h"
#include "Vorlane/Wiring/ProgramFactories.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane {

// The program's services but the three a bar built beside it replaces (whatever `services` holds
// for windows, Spaces and applications is dropped), and the inputs of the program's makers.
struct ProgramBarBase {
    BarControllerServices services;
    ProgramFactoryInputs inputs;
    // The installed applications the program launches from (the index reads the same ones);
    // null where a test gives none.
    std::shared_ptr<platform::ApplicationDirectory> applications;
};

using ProgramBarBaseMaker = std::function<std::optional<ProgramBarBase>()>;

// Installs the maker of the program's base (the shell does, once its live services exist);
// an empty one uninstalls it. Main thread only.
void setProgramBarBaseMaker(ProgramBarBaseMaker maker);
// The installed maker's answer; none without one.
std::optional<ProgramBarBase> makeProgramBarBase();

// The program's bar over the base, with the program's makers on the base's inputs, as the shell
// makes its own: complete, not started. `executor` runs the makers' work.
std::shared_ptr<BarController> makeProgramBar(ProgramBarBase base, const ScreenMetrics& screen,
                                              platform::Executor& executor,
                                              std::function<void()> openSettings,
                                              std::function<void()> onChromeChange);

// Moves the base's stored media into `folder`, as a bar whose stores live elsewhere keeps them:
// the asset store, what is measured of each stored file and the canvases that serve them all
// read that one folder (a canvas could otherwise never draw a file picked into it). The store,
// or null when the base has no worker for it. `executor` runs the measurements' and canvases'
// work. Before the bar over the base is built.
std::shared_ptr<AssetStore> keepProgramMediaIn(ProgramBarBase& base,
                                               const std::filesystem::path& folder,
                                               platform::Executor& executor);

} // namespace vorlane
