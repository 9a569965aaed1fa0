// What a shared file says about itself: its name, author and description, each possibly empty.
// Shown in the review of a received file and typed when a file is saved.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"

#include <optional>
#include <string>

namespace vorlane {

struct SharedConfigAuthorWords {
    std::string name;
    std::string author;
    std::string description;

    SharedConfigAuthorWords() = default;
    SharedConfigAuthorWords(std::string name, std::string author, std::string description)
        : name(std::move(name)), author(std::move(author)), description(std::move(description)) {}
    // The words of a file's metadata; its build stamp is not kept.
    explicit SharedConfigAuthorWords(const PresetMeta& meta)
        : SharedConfigAuthorWords(meta.name, meta.author, meta.description) {}

    PresetMeta presetMeta(std::optional<std::string> writtenByBuild) const {
        return PresetMeta{name, author, description, std::move(writtenByBuild)};
    }

    // All three words empty (a single space is a word).
    bool isSilent() const { return name.empty() && author.empty() && description.empty(); }

    bool operator==(const SharedConfigAuthorWords&) const = default;
};

} // namespace vorlane
