// Where the program's composition leaves a bar's input router once the controller links its input
// coordinator. The controller owns it privately and hands it only to the composition's makers (the
// input maker fills it, the render coordination's drag port reads it); the inspection and driving
// seam reads the port of the router's parts through its private access to the controller. It holds
// the router weakly: the input coordinator owns the router.
#pragma once

#include <memory>

namespace vorlane {

namespace input {
class InputRouter;
class InputRouterParts;
} // namespace input

struct InputRouterSlot {
    // Empty until the coordinator is linked, and on a bar whose input makes no router.
    std::weak_ptr<input::InputRouter> router;
    // The same router as the port of its parts, for a reader that drives those parts alone.
    std::weak_ptr<input::InputRouterParts> parts;
};

} // namespace vorlane
