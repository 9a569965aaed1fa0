// Laying out a widget tree that never showed, for a drawing or a reading of it.
#pragma once

class QWidget;

namespace vorlane {

// A widget that never showed keeps the resize it was given pending, and its layout (or a scroll
// area's sizing of its document) waits for it; this delivers it, parents first, as showing would.
void deliverPendingResizes(QWidget& widget);

} // namespace vorlane
