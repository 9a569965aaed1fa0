// The screen edge a bar sits on, as the screen sees it (rather than as orientation and cross
// side).
#pragma once

namespace vorlane {

enum class PhysicalEdge { left, right, top, bottom };

} // namespace vorlane
