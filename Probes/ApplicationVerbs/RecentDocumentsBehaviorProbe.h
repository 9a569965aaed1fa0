// The recent documents block of an application's item menu, as the bar's input router builds it
// for the fixture editor, for an application that does not exist and for an item without an
// application: drawn as shipped from the editor's own recents, a document gone from disk kept
// as a disabled row that says so, gone when switched off, nothing added where there is nothing
// to read, nothing of it stored in the configuration, and a chosen row opened in the editor,
// which then remembers it.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarReadings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view recentDocumentsBehaviorVariable =
    "VORLANE_PROBE_RECENT_DOCS_BEHAVIOR";
inline constexpr std::string_view recentDocumentsBehaviorEvidenceVariable =
    "VORLANE_PROBE_RECENT_DOCS_BEHAVIOR_DIR";
// The application whose block is judged: the fixture editor, as the desktop knows it.
inline constexpr std::string_view recentDocumentsEditorID = "app.vorlane.fixture.editor.desktop";
inline constexpr std::string_view recentDocumentsBaselineTitle = "Vorlane Baseline";

// The titles of the rows of the menu's "Recent Documents" submenu, in order; absent when the
// menu has no such top-level item or it has no submenu.
std::optional<std::vector<std::string>>
recentDocumentsRowTitles(const std::vector<inspection::MenuRowReading>& menu);

// The first row title that marks a document gone from disk.
std::optional<std::string> firstMissingRow(const std::vector<std::string>& rows);

// Whether the block's row with exactly that title exists and is disabled.
bool recentDocumentsRowIsDisabled(const std::vector<inspection::MenuRowReading>& menu,
                                  const std::string& title);

// Whether the configuration text names none of the rows and not the application.
bool configurationNamesNoDocument(std::string_view text, const std::vector<std::string>& rows,
                                  std::string_view applicationID);

// The probe's entry: starts the run on the main executor; the run ends the process.
void runRecentDocumentsBehaviorProbe(const ProbeRun& run);

} // namespace vorlane::probes
