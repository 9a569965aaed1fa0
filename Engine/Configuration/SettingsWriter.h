// Write access to the live settings from the host side (settings window, presets, history).
// Every operation names the extension whose bag it changes.
#pragma once

#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Scheduling/Task.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorlane {

// The settings value a C++ value is stored as, tested in this order: bool as a truth value; a
// signed 64-bit integer as an integer; a double as a double; text (std::string, string_view,
// non-null C strings) as text; a SettingsValue as itself. Anything else, other integer and
// floating-point widths included (int, float), has no settings value.
template <class T> std::optional<SettingsValue> storableSettingsValue(const T& value) {
    using U = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<U, SettingsValue>) {
        return value;
    } else if constexpr (std::is_same_v<U, bool>) {
        return SettingsValue::boolean(value);
    } else if constexpr (std::is_integral_v<U> && std::is_signed_v<U> &&
                         sizeof(U) == sizeof(std::int64_t)) {
        return SettingsValue::integer(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_same_v<U, double>) {
        return SettingsValue::real(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        if constexpr (std::is_pointer_v<U>) {
            if (value == nullptr) {
                return std::nullopt;
            }
        }
        return SettingsValue::text(std::string(std::string_view(value)));
    } else {
        return std::nullopt;
    }
}

class SettingsWriter {
public:
    virtual ~SettingsWriter() = default;

    // Stores the value under the key in the extension's bag (made when missing), replacing what
    // was there, and signals the item source of that identifier, also when nothing changed.
    // A double that is NaN or infinite is refused: nothing is stored or signalled (see the
    // store). Runs on the main thread; the task has finished when the change is made.
    virtual platform::Task<void> setValue(SettingsValue value, std::string key,
                                          std::string extensionID) = 0;

    // "true" and "false" (exactly) are stored as truth values, every other text as text:
    // numbers are not parsed. Otherwise as setValue.
    virtual platform::Task<void> setString(std::string text, std::string key,
                                           std::string extensionID) = 0;

    // Removes the key; an entry whose bag becomes empty stays. When the extension has no bag or
    // the key holds nothing, nothing changes and nothing is signalled.
    virtual platform::Task<void> removeValue(std::string key, std::string extensionID) = 0;

    // Stores a C++ value of any type as storableSettingsValue says; a value of a type that has
    // no settings value is dropped silently (nothing changes, nothing is signalled).
    template <class T>
    platform::Task<void> setAnyValue(const T& value, std::string key, std::string extensionID) {
        if (auto stored = storableSettingsValue(value)) {
            return setValue(std::move(*stored), std::move(key), std::move(extensionID));
        }
        return unchanged();
    }

private:
    static platform::Task<void> unchanged();
};

} // namespace vorlane
