// The bar as a check holds it: a name to pass to the readings and the driving port, never its
// members. A check that reads or acts goes through those; this header gives it nothing more.
#pragma once

namespace vorlane {

class BarController;

} // namespace vorlane
