// The menu verification pass: a launch with VORLANE_VERIFY runs it instead of the normal
// start-up. Over stand-in services, a bar controller built and never started and inert settings
// hosts, it checks the window pipeline's titles, the item and bar menus, the trash's Empty Trash
// enabling, the bar's Open Settings declaration and dispatch, the settings window, the General
// page's quit control and the live configuration's export and re-import. One line per check,
// then "VERIFY OK" (status 0) or "VERIFY FAIL" (status 1). Main thread only.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Model/ItemFacts.h"
#include "Probes/Kit/ProbeRun.h"
#include "Sources/Windows/WindowInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// VORLANE_VERIFY is in the environment, whatever its value (the empty one included).
bool menuVerificationRequested(const ProbeLaunch& launch);

// The probe's entry: starts the pass as a task on the main executor; the pass ends the process.
void runMenuVerification(const ProbeRun& run);

// The two fixture windows, in order: the fixture browser's start page and a source file open in
// the fixture editor.
std::vector<WindowInfo> menuVerificationWindows();
// The items whose menus the pass reads: the first fixture window, the trash and the Space tile.
ItemFacts menuVerificationWindowItem();
ItemFacts menuVerificationTrashItem();
ItemFacts menuVerificationSpaceTile();

// What the export and re-import of the live configuration came to: an export or an import
// error's text, or the two comparisons and the number of import warnings.
struct PresetRoundTrip {
    std::optional<std::string> exportError;
    std::optional<std::string> importError;
    bool configMatches = false;
    bool lockfileMatches = false;
    std::size_t warnings = 0;
};

// Everything the pass measured after its census, in the order of its lines.
struct MenuVerificationResults {
    std::vector<std::string> pipelineTitles;
    bool sidebarOpened = false;
    PresetRoundTrip roundTrip;
    std::vector<std::string> itemMenuTitles;
    std::vector<std::string> barMenuTitles;
    std::optional<DeclaredCommand> openSettingsDeclaration;
    bool trashSeamHolds = false;
    std::vector<std::string> trashMenuTitles;
    bool trashMenuAutoenables = true;
    // Absent when the trash menu has no Empty Trash row.
    std::optional<bool> emptyTrashEnabled;
    bool liveTrashEmpty = false;
    std::vector<std::string> tileMenuTitles;
    bool settingsDispatched = false;
    bool quitReached = false;
};

// ["a", "b"]: each element in double quotes, separated by a comma and a blank.
std::string verificationList(const std::vector<std::string>& items);
// Optional(true), Optional(false) or nil.
std::string optionalBoolText(const std::optional<bool>& value);
// DeclaredCommand(id: "…", label: "…", defaultCombo: "…"), or nil.
std::string declarationText(const std::optional<DeclaredCommand>& declaration);

// The lines after the census ("pipeline resolved titles: …" to the quit control's line), then
// "VERIFY OK" when every check holds, else "VERIFY FAIL".
std::vector<std::string> menuVerificationLines(const MenuVerificationResults& results);
bool menuVerificationPassed(const MenuVerificationResults& results);

} // namespace vorlane::probes
