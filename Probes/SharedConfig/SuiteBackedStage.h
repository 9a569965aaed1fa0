// The program's probe stage with one change: the bar built over it keeps its user defaults
// (extension switches, consent, quarantine, the remembered choices of the shared-file panels) in
// the given suite, a check's scratch suite, instead of the launch's.
#pragma once

#include "Platform/Storage/UserDefaults.h"
#include "Probes/Kit/ProbeBarController.h"

#include <memory>

namespace vorlane::probes {

ProbeBarStage stageOverDefaultsSuite(std::shared_ptr<platform::UserDefaults> defaults);

} // namespace vorlane::probes
