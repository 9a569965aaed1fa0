// The freedesktop trash on disk: where the trash folders are (the home trash and one per mounted
// volume), whether they hold anything, and emptying them. Each trash folder holds "files" (the
// trashed entries) and "info" (one ".trashinfo" record each). Everything here blocks on the
// file system and runs on a worker, except homeTrashFolder(), which only reads the environment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// $XDG_DATA_HOME/Trash, or $HOME/.local/share/Trash when XDG_DATA_HOME is unset or relative;
// absent without either.
std::optional<std::string> homeTrashFolder();

// The mount points listed in the text of a mounts table (/proc/self/mounts format), octal escapes
// decoded, pseudo file systems (proc, sysfs, cgroups and the like) and the system's own memory
// mounts (anything under /dev, /proc or /sys, tmpfs under /run) left out.
std::vector<std::string> mountPointsFromTable(std::string_view table);

// The mount points of the system's mount table now, as mountPointsFromTable reads them.
std::vector<std::string> currentMountPoints();

// The trash folders of the user `uid` on the volume mounted at `top` that exist now: the shared
// "$top/.Trash/$uid" when ".Trash" is a real folder with the sticky bit (never a symbolic
// link), and "$top/.Trash-$uid" when it is a real folder owned by the user.
std::vector<std::string> volumeTrashFolders(const std::string& top, std::uint32_t uid);

// The home trash folder (when known) and then the existing trash folders of every mounted
// volume, each once.
std::vector<std::string> currentTrashFolders();

// Whether the trash folder's "files" holds any entry whose name does not begin with ".".
bool trashFolderHoldsVisibleItems(const std::string& folder);

// A cheap fingerprint of a trash folder's "files": its identity and change time, or a mark that
// it is missing. Differs after anything is added, removed or renamed in it, and after the folder
// is replaced or created.
std::string trashFolderSignature(const std::string& folder);

// Deletes every entry of the folder's "files" (hidden ones too) and every record in its "info";
// answers how many entries of "files" were deleted. Entries that cannot be removed are skipped.
std::size_t emptyTrashFolder(const std::string& folder);

} // namespace vorlane
