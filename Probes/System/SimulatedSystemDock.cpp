// The system dock hiding check's dock over its preference file.
#include "Probes/System/SimulatedSystemDock.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view autohidePrefix = "autohide=";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace

std::string withAutohide(const std::string& text, std::optional<bool> value) {
    std::string result;
    bool placed = false;
    for (const auto& line : linesOf(text)) {
        if (line.rfind(autohidePrefix, 0) == 0) {
            if (value && !placed) {
                result += std::string(autohidePrefix) + (*value ? "true" : "false") + "\n";
                placed = true;
            }
            continue;
        }
        result += line + "\n";
    }
    if (value && !placed) {
        result += std::string(autohidePrefix) + (*value ? "true" : "false") + "\n";
    }
    return result;
}

std::optional<bool> autohideOf(const std::string& text) {
    for (const auto& line : linesOf(text)) {
        if (line.rfind(autohidePrefix, 0) == 0) {
            const auto value = line.substr(autohidePrefix.size());
            if (value == "true") {
                return true;
            }
            if (value == "false") {
                return false;
            }
            return std::nullopt;
        }
    }
    return std::nullopt;
}

SimulatedSystemDock::SimulatedSystemDock(std::filesystem::path preferences)
    : preferences_(std::move(preferences)) {}

bool SimulatedSystemDock::install() const {
    return write(std::string(defaultPreferences));
}

std::optional<std::string> SimulatedSystemDock::exportDomain() const {
    std::ifstream file(preferences_, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

bool SimulatedSystemDock::writePreference(bool autoHides) const {
    const auto text = exportDomain();
    return text && write(withAutohide(*text, autoHides));
}

SystemDockHidingReading SimulatedSystemDock::reading() const {
    const auto text = exportDomain().value_or("");
    if (text.find(autohidePrefix) == std::string::npos) {
        return SystemDockHidingReading::absent();
    }
    return SystemDockHidingReading::present(autohideOf(text).value_or(false));
}

bool SimulatedSystemDock::setHidingEnabled(bool enabled) {
    return writePreference(enabled) && reading() == SystemDockHidingReading::present(enabled);
}

bool SimulatedSystemDock::eraseHidingPreference() {
    const auto text = exportDomain();
    return text && write(withAutohide(*text, std::nullopt)) && !reading().isPresent();
}

std::optional<platform::Rect> SimulatedSystemDock::occupiedRect() const {
    if (reading().autoHides()) {
        return platform::Rect{{0.0, 0.0}, {0.0, 0.0}};
    }
    return platform::Rect{{0.0, 0.0}, {stripWidth, 900.0}};
}

bool SimulatedSystemDock::write(const std::string& text) const {
    std::ofstream file(preferences_, std::ios::binary | std::ios::trunc);
    file << text;
    file.close();
    return static_cast<bool>(file);
}

} // namespace vorlane::probes
