// What a check may read of a running bar, and nothing it could change the bar through, by
// concern: its items and their views, its groups and tower, its menus, a drag over it, its panel
// and surface, its background and canvas page, its settings window, the settings pages drawn by
// themselves, its settings as they stand, and its stores and history. Every reading is a value
// taken when it is asked for; where a check must look at a drawn view itself (to picture it, to
// read its look) the view is lent as a const reference for the length of one call and never leaves
// it. Main thread only. A check includes the concerns it reads, or this header for all of them.
#pragma once

#include "Probes/Seam/BarShapeReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Probes/Seam/CanvasReadings.h"
#include "Probes/Seam/DragReadings.h"
#include "Probes/Seam/GroupReadings.h"
#include "Probes/Seam/ItemReadings.h"
#include "Probes/Seam/LiveBarReadings.h"
#include "Probes/Seam/MenuReadings.h"
#include "Probes/Seam/PanelReadings.h"
#include "Probes/Seam/SettingsPageReadings.h"
#include "Probes/Seam/SettingsStateReadings.h"
#include "Probes/Seam/SettingsWindowReadings.h"
#include "Probes/Seam/StoreReadings.h"
