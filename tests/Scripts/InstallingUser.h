// Running scripts/install and an installed copy the way one user would, from a test. A copy that
// updates itself belongs to one user: the script refuses root and so does the updater. A test
// run by root (as the test command runs everywhere) therefore runs them as the unprivileged
// user `nobody`, handing that user the scratch folders first; a test run by anyone else runs
// them as itself.
#pragma once

#include "tests/PlatformX11/ChildProcess.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::test_support {

inline bool testRunsAsRoot() {
    return ::geteuid() == 0;
}

// The user the installs run as: nobody's ids under root, else the test's own.
inline uid_t installingUserId() {
    return testRunsAsRoot() ? 65534 : ::geteuid();
}
inline gid_t installingGroupId() {
    return testRunsAsRoot() ? 65534 : ::getegid();
}

// Makes `path` and everything under it the installing user's.
inline void handOver(const std::filesystem::path& path) {
    if (!testRunsAsRoot()) {
        return;
    }
    const auto give = [](const std::filesystem::path& each) {
        if (::lchown(each.c_str(), installingUserId(), installingGroupId()) != 0) {
            throw std::system_error(errno, std::generic_category(), "lchown " + each.string());
        }
    };
    give(path);
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
            give(entry.path());
        }
    }
}

// `cmake --install` writes install_manifest.txt into the build folder, which root's build gives
// no one else the right to: the installing user gets that one file.
inline void letInstallingUserInstallFrom(const std::filesystem::path& buildFolder) {
    if (!testRunsAsRoot()) {
        return;
    }
    const auto manifest = buildFolder / "install_manifest.txt";
    if (!std::filesystem::exists(manifest)) {
        std::ofstream{manifest};
    }
    handOver(manifest);
}

// The command line that runs `command` as the installing user with exactly `environment`.
inline std::vector<std::string>
asInstallingUser(const std::map<std::string, std::string>& environment,
                 const std::vector<std::string>& command) {
    std::vector<std::string> line;
    if (testRunsAsRoot()) {
        line = {"setpriv", "--reuid=" + std::to_string(installingUserId()),
                "--regid=" + std::to_string(installingGroupId()), "--clear-groups"};
    }
    line.insert(line.end(), {"env", "-i"});
    for (const auto& [name, value] : environment) {
        line.push_back(name + "=" + value);
    }
    line.insert(line.end(), command.begin(), command.end());
    return line;
}

struct FinishedRun {
    std::optional<int> status;      // none when it did not end within the limit
    std::vector<std::string> lines; // its output and errors, line by line
    std::string text() const {
        std::string joined;
        for (const auto& line : lines) {
            joined += line + "\n";
        }
        return joined;
    }
};

// Runs a command to its end within `limit`, reading everything it prints.
inline FinishedRun runToCompletion(const std::vector<std::string>& command,
                                   std::chrono::milliseconds limit) {
    ChildProcess child(command, ChildErrors::readAsOutput);
    FinishedRun run;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        const auto line = child.readLine(left);
        if (!line) {
            break;
        }
        run.lines.push_back(*line);
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    run.status = child.waitForExit(std::max(left, std::chrono::milliseconds(0)));
    return run;
}

} // namespace vorlane::test_support
