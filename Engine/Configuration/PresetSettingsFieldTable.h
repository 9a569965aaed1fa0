// Runs a list of preset settings fields against the live settings store: projecting live bags
// into a preset, and storing a preset's bags back through each row's transform.
#pragma once

#include "Engine/Configuration/PresetSettingsField.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsStore.h"

#include <map>
#include <string>
#include <vector>

namespace vorlane::PresetSettingsFieldTable {

// One entry per row: the row's projection of the extension's live bag (of the empty bag when the
// store has none). Never writes to the store. Main thread, asserted for every row. A list must
// name each extension once; should one be named twice, the later row's entry is the one kept.
std::map<std::string, SettingsBag> build(const std::vector<PresetSettingsField>& fields,
                                         const SettingsStore& store);

// For each row in list order whose extension has a bag in `selections`: seeds the store with
// the row's transform of that bag (replacing the live bag, then signalling the extension).
// Rows without a selection, and selections no row names, leave the store untouched. Runs where
// the store is used (the main thread).
void apply(const std::vector<PresetSettingsField>& fields,
           const std::map<std::string, SettingsBag>& selections, SettingsStore& store);

} // namespace vorlane::PresetSettingsFieldTable
