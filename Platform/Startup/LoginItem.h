// Starting the program when the user logs in: the registration with the desktop's login items,
// and its Linux form, an XDG autostart entry under $XDG_CONFIG_HOME/autostart.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace vorlane::platform {

// What the desktop answered when a registration could not be changed.
class LoginItemError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Main thread only.
class LoginItemRegistering {
public:
    virtual ~LoginItemRegistering() = default;

    virtual bool isRegistered() const = 0;
    // Both throw LoginItemError when the desktop does not take the change.
    virtual void registerItem() = 0;
    virtual void unregisterItem() = 0;
};

// The program's autostart entry, "<identifier>.desktop" in the autostart folder. The entry's
// command names the executable as one quoted argument, so no part of its path is read as a
// separate argument or a field code.
class XdgAutostartLoginItem final : public LoginItemRegistering {
public:
    // Throws std::invalid_argument for an identifier that could name a file outside the folder,
    // or an executable path that is not absolute or holds a control character.
    XdgAutostartLoginItem(std::filesystem::path configHome, std::string identifier,
                          std::string displayName, std::filesystem::path executable);
    // $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config.
    static std::filesystem::path configHomeFromEnvironment();

    const std::filesystem::path& entryPath() const { return entryPath_; }

    // An entry that exists and is not marked hidden.
    bool isRegistered() const override;
    void registerItem() override;
    // Removing an entry that is not there succeeds.
    void unregisterItem() override;

    // The entry's text as it is written.
    std::string entryText() const;

private:
    std::filesystem::path entryPath_;
    std::string displayName_;
    std::filesystem::path executable_;
};

} // namespace vorlane::platform
