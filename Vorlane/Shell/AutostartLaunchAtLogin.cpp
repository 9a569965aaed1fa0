// Launch at login through an autostart entry.
#include "Vorlane/Shell/AutostartLaunchAtLogin.h"

#include "Platform/Storage/AtomicFile.h"
#include "Platform/Storage/SupportDirectory.h"

#include <system_error>

namespace vorlane::shell {

AutostartLaunchAtLogin::AutostartLaunchAtLogin(std::filesystem::path folder,
                                               std::filesystem::path program)
    : folder_(std::move(folder)), program_(std::move(program)) {}

std::filesystem::path AutostartLaunchAtLogin::userAutostartFolder() {
    // configDirectory() is the program's own folder inside the configuration home.
    return platform::configDirectory().parent_path() / "autostart";
}

bool AutostartLaunchAtLogin::isEnabled() const {
    std::error_code error;
    return std::filesystem::is_regular_file(entryPath(), error);
}

std::string AutostartLaunchAtLogin::entryText() const {
    // The Exec key's quoting: the path in double quotes, with the characters that stay special
    // inside them escaped, so a path with spaces or quotes starts the same program.
    std::string quoted = "\"";
    for (const char character : program_.string()) {
        // The escaping backslash is itself escaped once more by the entry file's string rules,
        // and so is a backslash of the path.
        if (character == '\\') {
            quoted += "\\\\\\\\";
            continue;
        }
        if (character == '"' || character == '`' || character == '$') {
            quoted += "\\\\";
        }
        quoted += character;
    }
    quoted += "\"";
    return "[Desktop Entry]\nType=Application\nName=Vorlane\nExec=" + quoted +
           "\nX-GNOME-Autostart-enabled=true\n";
}

std::optional<std::string> AutostartLaunchAtLogin::setEnabled(bool enabled) {
    try {
        if (enabled) {
            platform::ensureDirectory(folder_);
            platform::writeFileAtomically(entryPath(), entryText());
        } else {
            std::error_code error;
            std::filesystem::remove(entryPath(), error);
            if (error) {
                return error.message();
            }
        }
    } catch (const std::exception& failure) {
        return std::string(failure.what());
    }
    return std::nullopt;
}

} // namespace vorlane::shell
