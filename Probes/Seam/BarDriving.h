// The acts a check performs on a running bar that a user could perform, each entering the bar
// where the user's own act enters it, by concern: its items (the pointer, drags, menus, the
// tower, the keys), its panel and surface, its settings window, and its settings, configuration
// and stores. Main thread only; on a bar the program's makers did not make, each does nothing
// (and answers no operation, or false). A check includes the concerns it drives, or this header
// for all of them.
#pragma once

#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemDriving.h"
#include "Probes/Seam/PanelDriving.h"
#include "Probes/Seam/SettingsWindowDriving.h"
#include "Probes/Seam/SettingsWindowPort.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Probes/Seam/ShellDriving.h"
#include "Probes/Seam/StoreDriving.h"
