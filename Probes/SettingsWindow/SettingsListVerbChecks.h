// The row menus of two settings lists, driven as the list view drives them: in the installed
// extensions' list each verb is offered by its own condition and reaches the window with the
// row's identifier, and a row's switch changes its state chip; in the saved groups' list the
// surface choices are radio entries with the outline as the unset one, a choice touches its own
// group alone, and "Remove…" removes exactly that group. Each prints one line and answers whether
// everything it names held.
#pragma once

#include "Probes/Kit/ProbeReport.h"
#include "Probes/SettingsWindow/SettingsListFixture.h"

#include <string>
#include <vector>

namespace vorlane::probes::settings_list {

// "VERBS: …", over `installed` and two records of its own: a built-in without an image and an
// extension the user may not remove.
bool checkExtensionRowVerbs(const std::vector<InstalledExtension>& installed, ProbeReport& report);
// "GROUP VERBS: …"; nothing printed, and true, for fewer than two groups.
bool checkGroupRowVerbs(const std::vector<GroupSettingsProjection::Row>& groups,
                        ProbeReport& report);

// The chip a row shows: the text of its last tag; none for no row or no tag (two rows without a
// chip show the same, a row with one and a row without differ). Printed, none is empty.
std::optional<std::string> chipText(const std::optional<SettingsListRow>& row);
std::string chipOf(const std::optional<SettingsListRow>& row);

} // namespace vorlane::probes::settings_list
