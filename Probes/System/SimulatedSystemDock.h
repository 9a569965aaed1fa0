// The system dock hiding check's dock, standing in for the one this desktop lacks: a preference
// file of "key=value" lines in the check's scratch folder (its auto-hide under "autohide", absent
// as on a fresh desktop), a strip it occupies on the left edge while it does not hide, and a
// process number that changes only when the dock is restarted, which nothing here asks for.
#pragma once

#include "Hosting/Services/SystemDockHiding.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vorlane::probes {

// The preference text with the "autohide" line set to the value, in place where there is one,
// else appended; without a value, the line removed.
std::string withAutohide(const std::string& text, std::optional<bool> value);
// The "autohide" line's value; none when there is no such line or it holds neither true nor
// false.
std::optional<bool> autohideOf(const std::string& text);

class SimulatedSystemDock final : public SystemDockHidingControlling {
public:
    // What a fresh desktop's dock stores: its place and its tiles' size, no auto-hide.
    static constexpr std::string_view defaultPreferences = "orientation=left\ntilesize=48\n";
    static constexpr double stripWidth = 70.0;

    explicit SimulatedSystemDock(std::filesystem::path preferences);

    // Writes the fresh desktop's preferences; whether they were written.
    bool install() const;
    // The preference file's bytes, as an export of the dock's domain gives them; none when it
    // cannot be read.
    std::optional<std::string> exportDomain() const;
    // The person's own route: the preference written as a settings tool writes it.
    bool writePreference(bool autoHides) const;
    std::int32_t pid() const { return pid_; }

    SystemDockHidingReading reading() const override;
    bool setHidingEnabled(bool enabled) override;
    bool eraseHidingPreference() override;
    std::optional<platform::Rect> occupiedRect() const override;
    bool isAvailable() const override { return true; }

private:
    bool write(const std::string& text) const;

    std::filesystem::path preferences_;
    std::int32_t pid_ = 4100;
};

} // namespace vorlane::probes
