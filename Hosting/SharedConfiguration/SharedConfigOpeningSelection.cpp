// The opening mode of the part offer and its memory of the last choice.
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"

#include "Platform/Json/RawTextTable.h"

#include <set>
#include <utility>

namespace vorlane {

namespace {

// Stores the opening mode as text and the last checked part ids as a list, and turns both into the
// selection an offer starts with. recordSelection and setMode write separate keys, so the ids stay
// stored while the mode is everything and count again once it returns to lastChoice.
// openingSelection reads both and falls back to every part.
const platform::RawTextTable<SharedConfigOpeningSelection>& rawValues() {
    static const platform::RawTextTable<SharedConfigOpeningSelection> table(
        "SharedConfigOpeningSelection", {{SharedConfigOpeningSelection::everything, "everything"},
                                         {SharedConfigOpeningSelection::lastChoice, "lastChoice"}});
    return table;
}

// Texts for display; the store and the parser use those of rawValues.
const platform::RawTextTable<SharedConfigOpeningSelection>& titles() {
    static const platform::RawTextTable<SharedConfigOpeningSelection> table(
        "SharedConfigOpeningSelection",
        {{SharedConfigOpeningSelection::everything, "Everything"},
         {SharedConfigOpeningSelection::lastChoice, "What you chose last time"}});
    return table;
}

} // namespace

const std::string& toString(SharedConfigOpeningSelection value) {
    return rawValues().toString(value);
}

std::optional<SharedConfigOpeningSelection>
parseSharedConfigOpeningSelection(std::string_view text) {
    return rawValues().parse(text);
}

const std::string& title(SharedConfigOpeningSelection value) {
    return titles().toString(value);
}

SharedConfigOpeningSelectionPreference::SharedConfigOpeningSelectionPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

SharedConfigOpeningSelection SharedConfigOpeningSelectionPreference::mode() const {
    // A missing or unknown text compares unequal and gives everything.
    return defaults_->string(modeKey) == toString(SharedConfigOpeningSelection::lastChoice)
               ? SharedConfigOpeningSelection::lastChoice
               : SharedConfigOpeningSelection::everything;
}

void SharedConfigOpeningSelectionPreference::setMode(SharedConfigOpeningSelection mode) {
    defaults_->set(modeKey, toString(mode));
}

std::optional<std::vector<std::string>>
SharedConfigOpeningSelectionPreference::lastSelection() const {
    return defaults_->stringArray(lastSelectionKey);
}

void SharedConfigOpeningSelectionPreference::recordSelection(std::vector<std::string> ids) {
    // Wrapped as a list of texts, the kind lastSelection reads back.
    defaults_->set(lastSelectionKey, platform::DefaultsStringArray(std::move(ids)));
}

SharedConfigPartSelection SharedConfigOpeningSelectionPreference::openingSelection(
    std::vector<SharedConfigPart> parts) const {
    if (mode() == SharedConfigOpeningSelection::lastChoice) {
        const auto remembered = lastSelection();
        // An empty remembered list counts as no memory, so the offer does not open with nothing
        // checked.
        if (remembered && !remembered->empty()) {
            // Copies parts, since the fallback below still needs them. With b and x remembered and
            // parts b and c here, only b opens checked.
            SharedConfigPartSelection selection(
                parts, std::set<std::string>(remembered->begin(), remembered->end()));
            // Empty when none of the remembered ids names a part here; control then falls through
            // to everything.
            if (!selection.isEmpty()) {
                return selection;
            }
        }
    }
    return SharedConfigPartSelection::everything(std::move(parts));
}

} // namespace vorlane
