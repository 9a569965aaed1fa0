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

// Whether the installing user can read the build's install script and the checkout's.
inline bool installingUserReaches(const std::filesystem::path& buildFolder,
                                  const std::filesystem::path& sourceRoot) {
    using namespace std::chrono_literals;
    ChildProcess check({"setpriv", "--reuid=" + std::to_string(installingUserId()),
                        "--regid=" + std::to_string(installingGroupId()), "--clear-groups", "test",
                        "-r", (buildFolder / "cmake_install.cmake").string(), "-a", "-x",
                        (sourceRoot / "scripts" / "install").string()});
    return check.waitForExit(20s) == 0;
}

inline std::vector<std::string>
withEnvironment(std::vector<std::string> line,
                const std::map<std::string, std::string>& environment,
                const std::vector<std::string>& command) {
    line.insert(line.end(), {"env", "-i"});
    for (const auto& [name, value] : environment) {
        line.push_back(name + "=" + value);
    }
    line.insert(line.end(), command.begin(), command.end());
    return line;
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
    return withEnvironment(std::move(line), environment, command);
}

// The same for a command that reads the build and the checkout (an install). Run by root, these
// may lie where only root can look (a clone under /root); then the command runs in a user
// namespace of its own as user 1000, which owns root's files there and so reads them. It sees
// itself as that user, never as root, and every other user's files as another user's. What it
// writes is root's outside, so the test hands it over to the installing user afterwards
// (handOver) before anything runs from it.
inline bool installsInANamespace(const std::filesystem::path& buildFolder,
                                 const std::filesystem::path& sourceRoot) {
    static const bool inNamespace =
        testRunsAsRoot() && !installingUserReaches(buildFolder, sourceRoot);
    return inNamespace;
}

inline std::vector<std::string>
asInstallingUserOfBuild(const std::filesystem::path& buildFolder,
                        const std::filesystem::path& sourceRoot,
                        const std::map<std::string, std::string>& environment,
                        const std::vector<std::string>& command) {
    if (installsInANamespace(buildFolder, sourceRoot)) {
        return withEnvironment({"unshare", "--user", "--map-user=1000", "--map-group=1000"},
                               environment, command);
    }
    return asInstallingUser(environment, command);
}

// Makes `path` the user's who installs from the build: root's own when the install runs in a
// namespace (where root's files are that user's), else the installing user's.
inline void handOverForInstall(const std::filesystem::path& path,
                               const std::filesystem::path& buildFolder,
                               const std::filesystem::path& sourceRoot) {
    if (installsInANamespace(buildFolder, sourceRoot)) {
        if (::lchown(path.c_str(), 0, 0) != 0) {
            throw std::system_error(errno, std::generic_category(), "lchown " + path.string());
        }
        if (std::filesystem::is_directory(std::filesystem::symlink_status(path))) {
            for (const auto& entry : std::filesystem::recursive_directory_iterator(path)) {
                if (::lchown(entry.path().c_str(), 0, 0) != 0) {
                    throw std::system_error(errno, std::generic_category(),
                                            "lchown " + entry.path().string());
                }
            }
        }
        return;
    }
    handOver(path);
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
