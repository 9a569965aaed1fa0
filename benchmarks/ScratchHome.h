// The folders a benchmark that runs the bar program gives its stores: a scratch folder for the
// length of the run, with the environment put back as it was afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <unistd.h>

namespace vorlane::bench {

class ScratchHome {
public:
    explicit ScratchHome(const std::string& name) {
        root_ = std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()));
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
            const char* value = std::getenv(variable);
            saved_[variable] = value ? std::optional<std::string>(value) : std::nullopt;
            const auto folder = root_ / variable;
            std::filesystem::create_directories(folder);
            ::setenv(variable, folder.c_str(), 1);
        }
    }
    ~ScratchHome() {
        for (const auto& [variable, value] : saved_) {
            if (value) {
                ::setenv(variable.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(variable.c_str());
            }
        }
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

private:
    std::filesystem::path root_;
    std::map<std::string, std::optional<std::string>> saved_;
};

} // namespace vorlane::bench
