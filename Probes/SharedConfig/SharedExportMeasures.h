// What the shared export check reads of the words a person sees about a shared file: the General
// page's export control and its explanation row, as the page is laid out with both grants given,
// and whether a text calls the file an arrangement or a snapshot. Pure: no bar, no store.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Configuration/SettingsRow.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes::sharedexport {

// The General page with both grants given, no running version and no item menu rows.
SettingsPage generalPageAsShown();

// The first row of the page, sections and rows in order, whose key is `key`; none without one.
std::optional<SettingsRow> rowWithKey(const SettingsPage& page, std::string_view key);

// The label of the page's save row, a space and its caption (empty without one); the empty text
// without the row.
std::string exportControlText(const SettingsPage& page);

// Whether the text, in any letter case, holds neither "arrangement" nor "snapshot".
bool callsTheFileNoArrangement(std::string_view text);

} // namespace vorlane::probes::sharedexport
