// The remembered author and description of saved shared files.
#include "Hosting/SharedConfiguration/SharedConfigAuthorWordsPreference.h"

#include "Hosting/SharedConfiguration/SharedConfigText.h"

#include <utility>

namespace vorlane {

// Remembers the author and description of a shared file in the user defaults: recordWords stores
// both, and openingWords reads them back beside a fixed name taken from SharedConfigText.
SharedConfigAuthorWordsPreference::SharedConfigAuthorWordsPreference(
    std::shared_ptr<platform::UserDefaults> defaults)
    : defaults_(std::move(defaults)) {}

std::string SharedConfigAuthorWordsPreference::lastAuthor() const {
    // A key never stored and a stored empty text both come out as the empty text, so a caller
    // cannot tell them apart.
    return defaults_->string(lastAuthorKey).value_or("");
}

std::string SharedConfigAuthorWordsPreference::lastDescription() const {
    return defaults_->string(lastDescriptionKey).value_or("");
}

SharedConfigAuthorWords SharedConfigAuthorWordsPreference::openingWords() const {
    return SharedConfigAuthorWords(std::string(SharedConfigText::name), lastAuthor(),
                                   lastDescription());
}

void SharedConfigAuthorWordsPreference::recordWords(const SharedConfigAuthorWords& words) {
    defaults_->set(lastAuthorKey, words.author);
    defaults_->set(lastDescriptionKey, words.description);
}

} // namespace vorlane
