// What a check may read of a drag over the bar: the drag session as it stands, what a drag of an
// item carries out of the bar, and the settle flight that lands it. Values taken when asked for.
// Main thread only.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Trust/Classification.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Screens.h"
#include "Vorlane/Drag/DragSession.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vorlane {

class BarController;

namespace inspection {

// The drag session as it stands (draft, seed, engaged container, marks, settle origins); none on
// a bar without the program's input router.
std::optional<drag::DragSession> dragSession(const BarController& bar);
// A drag is in flight over the bar.
bool dragMachineActive(const BarController& bar);
// The picture size the current item drag carries; none when no item drag set one.
std::optional<platform::Size> dragImageSize(const BarController& bar);

// The file URL a drag of the item carries out of the bar (a held document or folder while
// carrying out is on); none when the drag carries no file.
std::optional<std::string> fileURLForDrag(const BarController& bar, const ItemIdentity& identity);
// What a drag of the item from the source writes to its pasteboard: the item's reference, with
// its file when it carries one out; none when the reference cannot be encoded.
std::optional<platform::PasteboardItem> dragPasteboardItem(const BarController& bar,
                                                           const std::string& sourceID,
                                                           const ItemIdentity& identity);
// The operations a drag of a bar item offers a destination in this program or outside it.
unsigned itemDragOperations(platform::DraggingContext context);
// How many drags of bar items (or tower cells) have ended in this process.
std::int64_t itemDragEndings();
// Whether held documents and held folders carry their files out of the bar when dragged; none on
// a bar without the program's settings coordinator.
struct CarryOutReading {
    bool documents = false;
    bool folders = false;
};
std::optional<CarryOutReading> carryOut(const BarController& bar);

// The settle flight: whether an item is in flight, the flier's frame as presented now (mid-flight
// the model frame already stands at the landing place) in the flight panel's coordinates, the
// picture it carries, and whether the flight panel is up. None on a bar the program's render
// pass does not draw.
struct SettleFlightReading {
    bool flying = false;
    std::optional<std::string> identity;
    platform::Rect flierFrame;
    std::optional<platform::Image> flierImage;
    bool panelShown = false;
};
std::optional<SettleFlightReading> settleFlight(const BarController& bar);
// The flier's presented frame in the item container's coordinates while the flight carries the
// identity, through the screen (of `screens`) the bar window stands on; none otherwise.
std::optional<platform::Rect> settleFlierInContent(const BarController& bar,
                                                   const std::string& identity,
                                                   const platform::Screens& screens);

} // namespace inspection

} // namespace vorlane
