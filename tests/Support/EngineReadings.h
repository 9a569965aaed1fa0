// What this process has started of the web engine and of the toolkit's GL, read from the process
// itself as the kernel reports it: the engine's helper processes among its descendants, the
// engine's and the GL driver's files among its mappings, the software rasteriser's threads among
// its own.
#pragma once

#include "Platform/Ipc/ProcessTree.h"
#include "Platform/Web/WebEngineProcessSignal.h"
#include "tests/Support/ProcFile.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace vorlane::test_support {

// The descendants of this process that run a program of the web engine's helpers (the bar's own
// or the engine's). A helper that ended meanwhile is not counted.
inline std::vector<pid_t> engineHelperPids() {
    std::vector<pid_t> helpers;
    for (const pid_t pid : platform::descendantProcesses(::getpid())) {
        const auto program = platform::processProgram(pid).filename().string();
        if (program == platform::webEngineProcessProgramName || program == "QtWebEngineProcess") {
            helpers.push_back(pid);
        }
    }
    return helpers;
}

// The same, each as its command line (arguments joined by spaces).
inline std::vector<std::string> engineHelperProcesses() {
    std::vector<std::string> helpers;
    for (const pid_t pid : engineHelperPids()) {
        std::string command = readProcFile("/proc/" + std::to_string(pid) + "/cmdline");
        for (char& c : command) {
            c = c == '\0' ? ' ' : c;
        }
        helpers.push_back(command);
    }
    return helpers;
}

// The KiB of a process's resident set that mappings of files named starting with `name` hold, as
// the kernel lists them (/proc/PID/smaps).
inline std::size_t residentKiBOfFiles(pid_t pid, const std::string& name) {
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::size_t total = 0;
    bool counting = false;
    std::string line;
    while (std::getline(smaps, line)) {
        if (line.starts_with("Rss:")) {
            if (counting) {
                total += std::strtoul(line.c_str() + 4, nullptr, 10);
            }
        } else if (const auto dash = line.find('-');
                   dash != std::string::npos && dash < line.find(' ')) {
            // A mapping's header: "start-end perms offset device inode path".
            const auto slash = line.find('/');
            counting =
                slash != std::string::npos &&
                std::filesystem::path(line.substr(slash)).filename().string().starts_with(name);
        }
    }
    return total;
}

// The files this process has mapped whose names `wanted` takes, each once.
template <typename Wanted> std::vector<std::string> mappedFiles(Wanted wanted) {
    std::ifstream maps("/proc/self/maps");
    std::set<std::string> found;
    std::string line;
    while (std::getline(maps, line)) {
        const auto slash = line.find('/');
        if (slash == std::string::npos) {
            continue;
        }
        const std::string file = line.substr(slash);
        if (wanted(std::filesystem::path(file).filename().string())) {
            found.insert(file);
        }
    }
    return {found.begin(), found.end()};
}

// The files of a GL driver this process has mapped: the toolkit's GL integration for X11, Mesa's
// DRI drivers and the LLVM its software rasteriser compiles with, which a process maps only once
// something asks of GL (the integration makes a context to read the driver's name).
inline std::vector<std::string> glDriverMappings() {
    return mappedFiles([](const std::string& name) {
        return name.find("_dri.so") != std::string::npos || name.starts_with("libLLVM") ||
               name.starts_with("libgallium") || name.starts_with("libqxcb-glx-integration") ||
               name.starts_with("libqxcb-egl-integration");
    });
}

// The web engine's libraries and the Qt Quick they bring that this process has mapped: loaded only
// once a page is made.
inline std::vector<std::string> engineLibraryMappings() {
    return mappedFiles([](const std::string& name) {
        return name.starts_with("libQt6WebEngine") || name.starts_with("libQt6Quick") ||
               name.starts_with("libQt6Qml");
    });
}

// How many of this process's threads are the software rasteriser's.
inline std::size_t rasteriserThreads() {
    std::size_t count = 0;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task", ignored)) {
        std::ifstream comm(entry.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.starts_with("llvmpipe")) {
            ++count;
        }
    }
    return count;
}

} // namespace vorlane::test_support
