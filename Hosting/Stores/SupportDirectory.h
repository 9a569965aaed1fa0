// The one folder under which the program keeps what it stores on disk. Every store appends its
// own name to it; none hard-codes the path.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlane {

// Beside the test override, no state: each answer is worked out afresh from the running
// program's location and the file system. Nothing here creates, checks or touches the folder it
// names; whoever writes there creates the missing folders first.
class SupportDirectory final {
public:
    SupportDirectory() = delete;

    // How many folders the search for a development worktree examines, the program's own
    // folder first.
    static constexpr int worktreeSearchDepth = 24;

    // The program's support folder: "Vorlane" in the user's data folder
    // ($XDG_DATA_HOME, default ~/.local/share). A build run from inside a linked source
    // worktree (a folder whose ".git" entry is a file) keeps its state apart, in
    // "Vorlane-Worktrees/<the worktree folder's name>" in the same data folder, so a
    // development build never reads or writes the installed program's state.
    static std::filesystem::path url();

    // When set, the folder `url()` answers instead, for isolated (probe) launches, so every
    // store that appends its name to the support folder, those without an override of their
    // own included, keeps its files there. Process-wide until set back; safe from any thread.
    static std::optional<std::filesystem::path> testOverrideURL();
    static void setTestOverrideURL(std::optional<std::filesystem::path> url);

    // The user's data folder itself, where other programs keep the files the live stores read.
    static std::filesystem::path osOwnedSiblingApplicationSupportBase();

    // The same rule over given values: the data folder and the folder the program runs from
    // (absent: no worktree search).
    static std::filesystem::path urlFor(const std::filesystem::path& base,
                                        const std::optional<std::filesystem::path>& programFolder);

    // The linked worktree that holds `start`: the first of `start` and its parents, at most
    // worktreeSearchDepth folders, with a ".git" entry; it counts only when that entry is not
    // a folder (a ".git" folder ends the search with no worktree).
    static std::optional<std::filesystem::path> worktreeRoot(const std::filesystem::path& start);
};

} // namespace vorlane
