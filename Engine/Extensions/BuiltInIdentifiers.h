// The identifiers of the bar's built-in features, commands and item sources: the host's
// extension namespace followed by a fixed suffix; and the settings keys of other extensions the
// controller reads.
#pragma once

#include "Engine/Extensions/Identity.h"

#include <string>
#include <string_view>

namespace vorlane::builtin {

// Joins the host namespace and a suffix into one identifier; the string constants below each call
// it once during static initialization. Being inline variables, they are single objects shared by
// every source file that includes this header. No separator is added, so each suffix must bring
// its own leading dot: with a host namespace of "app.vorlane", ".trash" gives "app.vorlane.trash".
// The settings keys at the end bypass this function and stay bare literals.
inline std::string id(std::string_view suffix) {
    return std::string(Identity::hostNamespace) + std::string(suffix);
}

// Commands.
inline const std::string barSettingsCommand = id(".bar.settings");
inline const std::string settingsUndoCommand = id(".settings.undo");
inline const std::string settingsRedoCommand = id(".settings.redo");
inline const std::string groupNextCommand = id(".group.next");
inline const std::string groupPreviousCommand = id(".group.previous");

// Extensions and their item sources.
inline const std::string windows = id(".windows");
// Not within the windows identifier under hasIdentifierPrefix, although the text begins with it:
// after ".windows" comes "o", not the required dot.
inline const std::string windowSource = id(".windowsource");
inline const std::string grouping = id(".grouping");
inline const std::string groupingSource = id(".groupingsource");
// Within the grouping identifier, because a dot follows ".grouping"; groupingSource is not,
// because an "s" does.
inline const std::string groupingSettings = id(".grouping.settings");
inline const std::string hoverTower = id(".hovertower");
inline const std::string chrome = id(".chrome");
inline const std::string materials = id(".materials");
inline const std::string previews = id(".previews");
inline const std::string focus = id(".focus");
inline const std::string applicationVerbs = id(".applicationverbs");
inline const std::string shortcuts = id(".shortcuts");
inline const std::string compaction = id(".compaction");
// The hyphen is part of the identifier; identifiers compare by exact text, so a spelling without
// it names something else.
inline const std::string groupMembership = id(".group-membership");
inline const std::string fullscreen = id(".fullscreen");
inline const std::string windowCount = id(".windowcount");
inline const std::string notifications = id(".notifications");
inline const std::string browserProfile = id(".browserprofile");
inline const std::string trash = id(".trash");
inline const std::string trashSource = id(".trashsource");
inline const std::string launchers = id(".launchers");
inline const std::string launcherSource = id(".launchersource");
inline const std::string recentApplications = id(".recentapplications");
inline const std::string recentApplicationsSource = id(".recentapplicationssource");
inline const std::string launching = id(".launching");
inline const std::string launchingSource = id(".launchingsource");
inline const std::string launchingMark = id(".launchingmark");
inline const std::string unresponsiveMark = id(".unresponsivemark");
inline const std::string documents = id(".documents");
inline const std::string documentSource = id(".documentsource");
inline const std::string folders = id(".folders");
inline const std::string folderSource = id(".foldersource");
inline const std::string links = id(".links");
inline const std::string linkSource = id(".linksource");
inline const std::string volumes = id(".volumes");
inline const std::string volumeSource = id(".volumesource");
// The Spaces extension's identifier is the one its section defaults carry.
inline const std::string spaces = id(".spaces");
inline const std::string spacesSource = id(".spacessource");
inline const std::string flexLayout = id(".layout.flex");
inline const std::string groupingAppIcon = id(".grouping.app-icon");
inline const std::string groupingAppStack = id(".grouping.app-stack");
inline const std::string host = id(".host");
inline const std::string declaredIconDecoration = id(".host.declaredIcon");

// Keys of other extensions' settings.
inline constexpr std::string_view previewModeKey = "previewMode";
// These keys are compile-time views of literals, without the host namespace, so they need no
// construction at start-up.
inline constexpr std::string_view keepLiveManyWindowsKey = "keepLiveManyWindows";
inline constexpr std::string_view compactionPipelineKey = "compactionPipeline";
inline constexpr std::string_view chromeEdgeKey = "edge";
// Key styles differ, hyphenated here and camel case above, so copy a key exactly rather than
// deriving it from the constant's name.
inline constexpr std::string_view chromeAutoHideKey = "auto-hide";
inline constexpr std::string_view primarySection = "primary";

} // namespace vorlane::builtin
