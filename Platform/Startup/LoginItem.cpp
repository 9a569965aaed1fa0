// Writing, reading and removing the autostart entry.
#include "Platform/Startup/LoginItem.h"

#include "Platform/Applications/ApplicationDirectory.h"
#include "Platform/Storage/AtomicFile.h"

#include <cstdlib>
#include <sstream>
#include <system_error>

namespace vorlane::platform {
namespace {

// Keeps a newline out of the entry, where it would start a line of its own. Bytes from 0x80 up, as
// in UTF-8 names, pass: the cast to unsigned char stops them from counting as negative and so as
// below 0x20.
bool hasControlCharacter(std::string_view text) {
    for (const char character : text) {
        if (static_cast<unsigned char>(character) < 0x20 || character == 0x7f) {
            return true;
        }
    }
    return false;
}

// One argument of an entry's command: quoted, with the characters the quoting rules reserve
// escaped, then escaped again as a string value, and "%" doubled so it is no field code.
std::string quotedArgument(std::string_view argument) {
    // The two passes must run in this order, because the second also doubles the backslashes the
    // first put in. For /opt/a$b%c the first gives "/opt/a\$b%c" and the second "/opt/a\\$b%%c",
    // quotes included; a single backslash in the path ends up as four.
    std::string quoted = "\"";
    for (const char character : argument) {
        if (character == '"' || character == '`' || character == '$' || character == '\\') {
            quoted += '\\';
        }
        quoted += character;
    }
    quoted += '"';
    std::string value;
    for (const char character : quoted) {
        if (character == '\\') {
            value += "\\\\";
        } else if (character == '%') {
            value += "%%";
        } else {
            value += character;
        }
    }
    return value;
}

std::string errorText(const std::error_code& error) {
    return error.message();
}

} // namespace

XdgAutostartLoginItem::XdgAutostartLoginItem(std::filesystem::path configHome,
                                             std::string identifier, std::string displayName,
                                             std::filesystem::path executable)
    : displayName_(std::move(displayName)), executable_(std::move(executable)) {
    // Checked before the identifier becomes part of entryPath_, the path that is later written and
    // removed.
    if (!isValidApplicationID(identifier)) {
        throw std::invalid_argument("XdgAutostartLoginItem: the identifier cannot name a file");
    }
    if (!executable_.is_absolute() || hasControlCharacter(executable_.string()) ||
        hasControlCharacter(displayName_)) {
        throw std::invalid_argument(
            "XdgAutostartLoginItem: the executable must be an absolute path without control "
            "characters");
    }
    entryPath_ = std::move(configHome) / "autostart" / (identifier + ".desktop");
}

std::filesystem::path XdgAutostartLoginItem::configHomeFromEnvironment() {
    // Testing the first character also rules out an empty value, whose first character is the
    // terminator.
    if (const char* configHome = std::getenv("XDG_CONFIG_HOME"); configHome && *configHome == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    // With HOME unset or relative the result is "/.config", so the path stays absolute whatever
    // the environment holds.
    return std::filesystem::path(home && *home == '/' ? home : "/") / ".config";
}

std::string XdgAutostartLoginItem::entryText() const {
    std::string text = "[Desktop Entry]\nType=Application\n";
    text += "Name=" + displayName_ + "\n";
    text += "Exec=" + quotedArgument(executable_.string()) + "\n";
    text += "X-GNOME-Autostart-enabled=true\n";
    return text;
}

// A missing entry and one that cannot be read both count as not registered, so a caller gets an
// answer instead of an exception. The text entryText gives holds neither of the two lines looked
// for, so an entry just registered reads as true.
bool XdgAutostartLoginItem::isRegistered() const {
    std::optional<std::vector<std::uint8_t>> content;
    try {
        content = readFile(entryPath_);
    } catch (const std::system_error&) {
        return false;
    }
    if (!content) {
        return false;
    }
    std::istringstream lines(std::string(content->begin(), content->end()));
    std::string line;
    while (std::getline(lines, line)) {
        if (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false") {
            return false;
        }
    }
    return true;
}

// Registering again replaces the whole entry, so a "Hidden=true" line added since is gone
// afterwards. A folder that exists already is no error.
void XdgAutostartLoginItem::registerItem() {
    std::error_code error;
    std::filesystem::create_directories(entryPath_.parent_path(), error);
    if (error) {
        throw LoginItemError("could not make the autostart folder: " + errorText(error));
    }
    try {
        // The write fails with a filesystem_error, which is a system_error; only its code's
        // message is passed on, without the path.
        writeFileAtomically(entryPath_, entryText());
    } catch (const std::system_error& failure) {
        throw LoginItemError(std::string("could not write the autostart entry: ") +
                             failure.code().message());
    }
}

void XdgAutostartLoginItem::unregisterItem() {
    std::error_code error;
    // This overload reports an absent file by returning false and leaves the error clear, so
    // removing twice is fine.
    std::filesystem::remove(entryPath_, error);
    if (error) {
        throw LoginItemError("could not remove the autostart entry: " + errorText(error));
    }
}

} // namespace vorlane::platform
