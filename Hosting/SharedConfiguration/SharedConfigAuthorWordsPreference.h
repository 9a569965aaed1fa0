// The author and description last recorded for a saved shared file, which a new file starts
// with. The name is never remembered.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Platform/Storage/UserDefaults.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

class SharedConfigAuthorWordsPreference final {
public:
    static constexpr std::string_view lastAuthorKey = "vorlane.presets.sharedFileLastAuthor";
    static constexpr std::string_view lastDescriptionKey =
        "vorlane.presets.sharedFileLastDescription";

    explicit SharedConfigAuthorWordsPreference(std::shared_ptr<platform::UserDefaults> defaults);

    // The stored texts, or the empty text.
    std::string lastAuthor() const;
    std::string lastDescription() const;

    // Name "Bar settings", the last author and the last description.
    SharedConfigAuthorWords openingWords() const;
    // Stores the author and the description, both always, also when empty.
    void recordWords(const SharedConfigAuthorWords& words);

private:
    std::shared_ptr<platform::UserDefaults> defaults_;
};

} // namespace vorlane
