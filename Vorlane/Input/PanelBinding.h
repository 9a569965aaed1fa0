// The bar panel as the input router reads it: the bar's frame on the screen, without the growth
// reserve the panel keeps toward the middle of the screen, and whether the panel is concealed
// (withdrawn, transparent or slid off its edge); and the panel's right-click reinjection handing
// every right click to the router.
#pragma once

#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <memory>

namespace vorlane::input {

// Fills the router's panel readings from the substrate, held weakly: without it the bar has no
// frame and every scroll is ignored.
void bindPanel(InputRouterServices& services, std::weak_ptr<const BarPanelSubstrate> panel);

// Installs the panel's right-click reinjection with a handler that holds the router weakly.
std::shared_ptr<RightClickReinjector> installRightClickRouting(BarPanelSubstrate& panel,
                                                               std::weak_ptr<InputRouter> router,
                                                               bool automationReinjection);

} // namespace vorlane::input
