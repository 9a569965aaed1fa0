// How many automatic versions the history keeps, as the user set it in user defaults.
#pragma once

#include "Platform/Storage/UserDefaults.h"

#include <cstdint>
#include <memory>
#include <string_view>

namespace vorlane {

class HistoryRetentionPreference final {
public:
    static constexpr std::string_view key = "vorlane.history.automaticSnapshotCap";
    static constexpr std::int64_t defaultCap = 100;
    static constexpr std::int64_t minimumCap = 1;

    explicit HistoryRetentionPreference(std::shared_ptr<platform::UserDefaults> defaults);

    // A stored whole number (an integer, or a double without fraction), raised to at least 1;
    // 100 when nothing is stored or the value is of another kind (text, a fraction, a boolean).
    std::int64_t cap() const;
    // Stores the cap raised to at least 1, as an integer.
    void setCap(std::int64_t cap);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
