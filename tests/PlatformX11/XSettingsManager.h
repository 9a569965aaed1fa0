// An XSETTINGS manager of a test's own on its X server: a window owning _XSETTINGS_S0 with the
// settings' bytes on it for as long as the manager lives, and those bytes as a manager of either
// byte order writes them.
#pragma once

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace vorlane::test_support {

// The property's bytes of the given settings, as a manager of that byte order writes them.
class SettingsBytes {
public:
    explicit SettingsBytes(bool bigEndian) : bigEndian_(bigEndian) {
        bytes_ = {static_cast<std::uint8_t>(bigEndian ? 1 : 0), 0, 0, 0};
        number(7, 4);
        countAt_ = bytes_.size();
        number(0, 4);
    }
    SettingsBytes& text(const std::string& name, const std::string& value) {
        head(1, name);
        number(static_cast<std::uint32_t>(value.size()), 4);
        padded(value);
        return counted();
    }
    SettingsBytes& integer(const std::string& name, std::uint32_t value) {
        head(0, name);
        number(value, 4);
        return counted();
    }
    SettingsBytes& color(const std::string& name) {
        head(2, name);
        number(0x1234, 2);
        number(0x1234, 2);
        number(0x1234, 2);
        number(0xffff, 2);
        return counted();
    }
    std::vector<std::uint8_t> bytes() const { return bytes_; }

private:
    void number(std::uint32_t value, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            const std::size_t shift = 8 * (bigEndian_ ? width - 1 - i : i);
            bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
        }
    }
    void padded(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        bytes_.resize(bytes_.size() + (4 - text.size() % 4) % 4, 0);
    }
    void head(std::uint8_t type, const std::string& name) {
        bytes_.push_back(type);
        bytes_.push_back(0);
        number(static_cast<std::uint32_t>(name.size()), 2);
        padded(name);
        number(3, 4);
    }
    SettingsBytes& counted() {
        ++count_;
        std::vector<std::uint8_t> saved(bytes_.begin() + static_cast<long>(countAt_) + 4,
                                        bytes_.end());
        bytes_.resize(countAt_);
        number(count_, 4);
        bytes_.insert(bytes_.end(), saved.begin(), saved.end());
        return *this;
    }

    bool bigEndian_;
    std::vector<std::uint8_t> bytes_;
    std::size_t countAt_ = 0;
    std::uint32_t count_ = 0;
};

class XSettingsManager {
public:
    XSettingsManager(const char* display, const std::vector<std::uint8_t>& bytes)
        : connection_(xcb_connect(display, nullptr)) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const xcb_atom_t property = intern("_XSETTINGS_SETTINGS");
        // In pieces: one request carries at most 16 MB, and a property may be larger.
        constexpr std::size_t piece = std::size_t{1} << 20;
        for (std::size_t at = 0; at == 0 || at < bytes.size(); at += piece) {
            const std::size_t length = std::min(piece, bytes.size() - at);
            xcb_change_property(connection_, at == 0 ? XCB_PROP_MODE_REPLACE : XCB_PROP_MODE_APPEND,
                                window_, property, property, 8, static_cast<std::uint32_t>(length),
                                bytes.data() + at);
        }
        xcb_set_selection_owner(connection_, window_, intern("_XSETTINGS_S0"), XCB_CURRENT_TIME);
        // A round trip: the server has done all of it once this returns.
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    }
    ~XSettingsManager() {
        xcb_destroy_window(connection_, window_);
        std::free(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        xcb_disconnect(connection_);
    }
    XSettingsManager(const XSettingsManager&) = delete;
    XSettingsManager& operator=(const XSettingsManager&) = delete;

private:
    xcb_atom_t intern(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    xcb_connection_t* connection_;
    xcb_window_t window_ = 0;
};

} // namespace vorlane::test_support
