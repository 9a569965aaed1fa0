// The History page's actions over a probe's running bar: the retained versions as the history
// store lists them, the running build, and preview, commit and revert through the bar, which is
// held weakly (once it is gone they preview and commit nothing).
#pragma once

#include "Vorlane/Controller/BarController.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"

#include <memory>

namespace vorlane::probes {

void addBarHistoryActions(SettingsHostActions& actions, const std::weak_ptr<BarController>& bar);

} // namespace vorlane::probes
