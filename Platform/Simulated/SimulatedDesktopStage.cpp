// Reading and staging a simulated desktop's scenario.
#include "Platform/Simulated/SimulatedDesktopStage.h"

#include "Platform/Json/JsonReader.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/Storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>
#include <system_error>

namespace vorlane::platform {

namespace {

void onlyMembers(const JsonReader& reader, std::initializer_list<std::string_view> known) {
    for (const auto& key : reader.asObject().keys()) {
        if (std::find(known.begin(), known.end(), key) == known.end()) {
            throw reader.dataCorruptedError("Unknown member \"" + key + "\".");
        }
    }
}

std::int64_t desktopIndex(const JsonReader& reader, std::int64_t desktops) {
    const auto index = reader.asInt64();
    if (index < 1 || index > desktops) {
        throw reader.dataCorruptedError("No desktop " + std::to_string(index) + ".");
    }
    return index;
}

Rect readFrame(const JsonReader& reader) {
    const auto values = reader.asArray();
    if (values.size() != 4) {
        throw reader.dataCorruptedError("A frame is four numbers: x, y, width, height.");
    }
    double numbers[4];
    for (std::size_t index = 0; index < 4; ++index) {
        numbers[index] = values[index].asDouble();
    }
    if (numbers[2] < 0 || numbers[3] < 0) {
        throw reader.dataCorruptedError("A frame's size is never negative.");
    }
    return Rect{Point{numbers[0], numbers[1]}, Size{numbers[2], numbers[3]}};
}

SimulatedStageWindow readWindow(const JsonReader& reader, std::int64_t desktops) {
    onlyMembers(reader, {"title", "frame", "desktops", "minimized"});
    SimulatedStageWindow window;
    window.title = reader.optionalString("title").value_or("");
    if (auto frame = reader.optionalMember("frame")) {
        window.frame = readFrame(*frame);
    }
    if (auto list = reader.optionalArray("desktops")) {
        for (const auto& entry : *list) {
            window.desktops.push_back(desktopIndex(entry, desktops));
        }
    }
    window.minimized = reader.optionalBoolean("minimized").value_or(false);
    return window;
}

std::int32_t readPid(const JsonReader& reader) {
    const auto pid = reader.asInt64();
    if (pid < 1 || pid > INT32_MAX) {
        throw reader.dataCorruptedError("A pid is a positive 32-bit number.");
    }
    return static_cast<std::int32_t>(pid);
}

} // namespace

SimulatedDesktopStage SimulatedDesktopStage::read(std::span<const std::uint8_t> bytes) {
    const auto document = JsonReader::parse(bytes);
    const JsonReader reader(document);
    onlyMembers(reader, {"desktops", "currentDesktop", "applications", "frontmost"});
    SimulatedDesktopStage stage;
    if (auto desktops = reader.optionalMember("desktops")) {
        stage.desktops = desktops->asInt64();
        if (stage.desktops < 0 || stage.desktops > maximumDesktops) {
            throw desktops->dataCorruptedError("From 0 to 64 desktops.");
        }
    }
    if (auto current = reader.optionalMember("currentDesktop")) {
        stage.currentDesktop = desktopIndex(*current, stage.desktops);
    }
    std::set<std::int32_t> pids;
    if (auto applications = reader.optionalArray("applications")) {
        for (const auto& entry : *applications) {
            onlyMembers(entry, {"pid", "bundleID", "name", "responding", "windows"});
            SimulatedStageApplication application;
            application.pid = readPid(entry.member("pid"));
            if (!pids.insert(application.pid).second) {
                throw entry.member("pid").dataCorruptedError("The pid is staged twice.");
            }
            application.bundleID = entry.optionalString("bundleID");
            application.name = entry.optionalString("name");
            application.responding = entry.optionalBoolean("responding").value_or(true);
            if (auto windows = entry.optionalArray("windows")) {
                for (const auto& window : *windows) {
                    application.windows.push_back(readWindow(window, stage.desktops));
                }
            }
            stage.applications.push_back(std::move(application));
        }
    }
    if (auto frontmost = reader.optionalMember("frontmost")) {
        stage.frontmost = readPid(*frontmost);
        if (!pids.contains(*stage.frontmost)) {
            throw frontmost->dataCorruptedError("No staged application has that pid.");
        }
    }
    return stage;
}

SimulatedDesktopStage SimulatedDesktopStage::readFile(const std::filesystem::path& file) {
    const auto bytes = readRegularFile(file, maximumFileBytes, SymbolicLinks::follow);
    if (!bytes) {
        throw std::system_error(ENOENT, std::generic_category(), file.string());
    }
    return read(*bytes);
}

void SimulatedDesktopStage::applyTo(SimulatedDesktop& desktop) const {
    std::vector<std::int64_t> numbers;
    for (std::int64_t index = 0; index < desktops; ++index) {
        numbers.push_back(desktop.addDesktopSpace());
    }
    if (currentDesktop) {
        desktop.setCurrentSpace(numbers[static_cast<std::size_t>(*currentDesktop - 1)]);
    }
    for (const auto& application : applications) {
        desktop.addApplication(application.pid, application.bundleID);
        desktop.setLocalizedName(application.pid, application.name);
        desktop.setResponding(application.pid, application.responding);
        for (const auto& window : application.windows) {
            SimulatedWindowDescription description;
            description.pid = application.pid;
            description.title = window.title;
            if (window.frame) {
                description.bounds = *window.frame;
            }
            for (const auto index : window.desktops) {
                description.spaces.push_back(numbers[static_cast<std::size_t>(index - 1)]);
            }
            const auto number = desktop.addWindow(description);
            if (window.minimized) {
                desktop.setMinimized(number, true);
            }
        }
    }
    if (frontmost) {
        desktop.activateApplication(*frontmost);
    }
}

} // namespace vorlane::platform
