/*
 * Finds a process's descendants by reading the parent of each numbered entry in /proc once, then
 * walking down from the ancestor through that parent-to-children map. The processes are read one
 * after another, so the result is no single moment's picture. Entries that vanish or cannot be
 * parsed are skipped, and the list is empty if /proc cannot be opened.
 */
#include "Platform/Ipc/ProcessTree.h"

#include <charconv>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <system_error>

namespace vorlane::platform {

namespace {

// The parent named in a /proc/PID/stat line ("pid (comm) state ppid ..."), whose command name
// may hold spaces and parentheses.
bool readParent(const std::filesystem::path& stat, pid_t& parent) {
    std::ifstream file(stat);
    std::string line;
    if (!std::getline(file, line)) {
        return false;
    }
    // The last parenthesis ends the name: "7 (a) b) S 3" leaves " S 3", so the parent is 3.
    const auto close = line.rfind(')');
    if (close == std::string::npos) {
        return false;
    }
    std::istringstream rest(line.substr(close + 1));
    std::string state;
    return static_cast<bool>(rest >> state >> parent);
}

} // namespace

std::vector<pid_t> descendantProcesses(pid_t ancestor) {
    std::map<pid_t, std::vector<pid_t>> children;
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", failed)) {
        const std::string name = entry.path().filename().string();
        pid_t pid = 0;
        const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc{} || end != name.data() + name.size()) {
            continue;
        }
        pid_t parent = 0;
        if (readParent(entry.path() / "stat", parent)) {
            children[parent].push_back(pid);
        }
    }
    std::vector<pid_t> found;
    // Starting with the ancestor keeps it out of the result and stops a loop should reused process
    // ids form one.
    std::set<pid_t> seen{ancestor};
    std::vector<pid_t> open{ancestor};
    while (!open.empty()) {
        const pid_t pid = open.back();
        open.pop_back();
        for (const pid_t child : children[pid]) {
            if (seen.insert(child).second) {
                // Listed before its own children are looked up, which keeps parents ahead of them.
                found.push_back(child);
                open.push_back(child);
            }
        }
    }
    return found;
}

std::filesystem::path processProgram(pid_t pid) {
    std::error_code failed;
    auto program = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", failed);
    return failed ? std::filesystem::path() : program;
}

} // namespace vorlane::platform
