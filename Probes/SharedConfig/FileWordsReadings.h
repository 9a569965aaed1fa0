// What the file-words check reads of a set of words and of the lines a review shows for them.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// `name="…" author="…" description="…"`, each word as it stands, control characters and
// quotes escaped so a tab or a trailing space stays visible.
std::string describeWords(const SharedConfigAuthorWords& words);
// The same, or `<unreadable>` in each place when there are no words.
std::string describeWordsOrUnreadable(const std::optional<SharedConfigAuthorWords>& words);
// Each text in double quotes (escaped as above), " | " between each two.
std::string quotedValues(const std::vector<std::string>& texts);
// Field by field, whitespace included.
bool wordsEqual(const SharedConfigAuthorWords& left, const SharedConfigAuthorWords& right);
// Whether the review's three lines (name, author, description) carry, in their own place,
// `words`' name, author and description.
bool linesCarryWords(const std::vector<std::string>& lines, const SharedConfigAuthorWords& words);
// Whether any of `needles` (empty ones ignored) stands in `lines` joined by line feeds.
bool linesMention(const std::vector<std::string>& lines, const std::vector<std::string>& needles);

} // namespace vorlane::probes
