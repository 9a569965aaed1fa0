// The catalogue of the rows the items on the bar show in their menus, for the settings that hide
// rows: every row a right click on a resolved item would build in the menu's primary section,
// with the titles it shows, and the host's own customize row when a source owns an item.
#pragma once

#include "Hosting/Interaction/ItemMenuRowVisibility.h"

#include <vector>

namespace vorlane {

class ResolutionHost;

namespace input {

class VerbInvoking;

// Main thread only. Over the items the resolution host resolved last, titled and ordered by
// `verbs`; by first title, then row key. Built afresh on each call; changes nothing.
std::vector<ItemMenuRowDescriptor> itemMenuRowCatalogue(ResolutionHost& resolution,
                                                        const VerbInvoking& verbs);

} // namespace input
} // namespace vorlane
