// What this process has started of the web engine and of the toolkit's GL, read from the process
// itself as the kernel reports it: the engine's helper processes among its descendants, the
// engine's and the GL driver's files among its mappings, the software rasteriser's threads among
// its own.
#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorlane::test_support {

// The descendants of this process that run the engine's helper program, each as its command
// line (arguments joined by spaces). A helper that ended meanwhile is not counted.
inline std::vector<std::string> engineHelperProcesses() {
    std::map<pid_t, std::vector<pid_t>> children;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) {
            continue;
        }
        // "pid (comm) state ppid ...": the command may hold spaces and parentheses.
        const auto close = line.rfind(')');
        if (close == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        if (rest >> state >> parent) {
            children[parent].push_back(static_cast<pid_t>(std::atol(name.c_str())));
        }
    }
    std::vector<std::string> helpers;
    std::vector<pid_t> open{::getpid()};
    std::set<pid_t> seen;
    while (!open.empty()) {
        const pid_t pid = open.back();
        open.pop_back();
        for (const pid_t child : children[pid]) {
            if (!seen.insert(child).second) {
                continue;
            }
            open.push_back(child);
            std::ifstream in("/proc/" + std::to_string(child) + "/cmdline", std::ios::binary);
            std::string command(std::istreambuf_iterator<char>(in), {});
            for (char& c : command) {
                c = c == '\0' ? ' ' : c;
            }
            if (command.find("QtWebEngineProcess") != std::string::npos) {
                helpers.push_back(command);
            }
        }
    }
    return helpers;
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
