// Which parts the part offer of the save panel opens with (everything, or what the user chose
// last time), and the preference that keeps that mode and the last choice.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"
#include "Platform/Storage/UserDefaults.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

enum class SharedConfigOpeningSelection { everything, lastChoice };

inline constexpr std::array<SharedConfigOpeningSelection, 2> sharedConfigOpeningSelections = {
    SharedConfigOpeningSelection::everything, SharedConfigOpeningSelection::lastChoice};

// What a fresh installation behaves as.
inline constexpr SharedConfigOpeningSelection shippedSharedConfigOpeningSelection =
    SharedConfigOpeningSelection::everything;

// "everything", "lastChoice".
const std::string& toString(SharedConfigOpeningSelection value);
// Exactly those two texts.
std::optional<SharedConfigOpeningSelection>
parseSharedConfigOpeningSelection(std::string_view text);
// "Everything", "What you chose last time".
const std::string& title(SharedConfigOpeningSelection value);

// Every read goes to the store; nothing is cached.
class SharedConfigOpeningSelectionPreference final {
public:
    static constexpr std::string_view modeKey = "vorlane.presets.sharedFileOpeningSelection";
    static constexpr std::string_view lastSelectionKey = "vorlane.presets.sharedFileLastSelection";

    explicit SharedConfigOpeningSelectionPreference(
        std::shared_ptr<platform::UserDefaults> defaults);

    // lastChoice only when "lastChoice" is stored.
    SharedConfigOpeningSelection mode() const;
    void setMode(SharedConfigOpeningSelection mode);

    // The part ids checked at the last save, absent when nothing readable is stored (a value of
    // another kind than a list of texts).
    std::optional<std::vector<std::string>> lastSelection() const;
    void recordSelection(std::vector<std::string> ids);

    // The remembered choice over `parts` when the mode is lastChoice and at least one remembered
    // id names one of them; every part checked otherwise.
    SharedConfigPartSelection openingSelection(std::vector<SharedConfigPart> parts) const;

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
