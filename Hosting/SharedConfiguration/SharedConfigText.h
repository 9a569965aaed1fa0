// Every text of saving and loading shared configuration files: the names and extensions of the
// files, the save panel's accessory, the review of a received file, and the reports after a save
// or a load. Fixed texts are constants, composed ones small pure functions, so that views,
// alerts and checks use the same words. A text starting in lower case is a note appended to
// another.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::SharedConfigText {

// File names and the program's own words.
inline constexpr std::string_view name = "Bar settings";
// Loose preset files, and retained versions.
inline constexpr std::string_view fileExtension = "vorlanepreset";
// Shared packages.
inline constexpr std::string_view packageFileExtension = "vorlaneshare";
inline constexpr std::string_view defaultFileName = "Bar settings.vorlaneshare";
inline constexpr std::string_view author = "vorlane";
inline constexpr std::string_view selfDescription =
    "How the bar behaves. It carries no applications, groups, or windows.";
// Name, author and description above.
const SharedConfigAuthorWords& ownWords();

// The save panel's accessory: naming the file and choosing its parts.
inline constexpr std::string_view namingTitle = "What this file says it is";
inline constexpr std::string_view namingCaption =
    "All three are optional. What you leave empty stays empty in the file.";
inline constexpr std::string_view nameFieldLabel = "Name";
inline constexpr std::string_view authorFieldLabel = "Author";
inline constexpr std::string_view descriptionFieldLabel = "Description";
inline constexpr std::string_view offerTitle = "What this file carries";
inline constexpr std::string_view offerCaption =
    "Leave a part out and the file says nothing about it.";
inline constexpr std::string_view selectAllTitle = "Select All";
inline constexpr std::string_view deselectAllTitle = "Deselect All";
inline constexpr std::string_view carriesNothingNote = "nothing set";

// After a save.
inline constexpr std::string_view savedTitle = "Preset saved";
inline constexpr std::string_view carriesLine =
    "The file carries how the bar behaves. That is every setting you have chosen.";
inline constexpr std::string_view namesNothingLine =
    "It names none of your applications, none of your groups, and no window of yours.";

// The review of a received file.
inline constexpr std::string_view reviewTitle = "What this file would change";
inline constexpr std::string_view reviewCaption = "Nothing on your bar has changed yet.";
inline constexpr std::string_view reviewKeepCaption =
    "Deselect a part and the file will not touch it.";
inline constexpr std::string_view reviewLoadTitle = "Load";
inline constexpr std::string_view reviewStopTitle = "Cancel";
inline constexpr std::string_view namelessFileLine = "This file gives itself no name.";
inline constexpr std::string_view authorlessFileLine = "It names no author.";
inline constexpr std::string_view descriptionlessFileLine = "It carries no description.";
inline constexpr std::string_view notHereNote =
    "this computer does not have it, so nothing under it will be applied";
inline constexpr std::string_view reviewNoChangeNote = "changes nothing";
inline constexpr std::string_view bindsKeysNote =
    "it binds keys this computer answers to, so it opens deselected";

// After a load or a stopped review.
inline constexpr std::string_view reviewStoppedTitle = "Nothing was loaded";
inline constexpr std::string_view reviewStoppedInformativeText =
    "You stopped before anything changed. Nothing on your bar changed.";
inline constexpr std::string_view reviewKeptNothingInformativeText =
    "You deselected every part, so nothing was loaded. Nothing on your bar changed.";
inline constexpr std::string_view reviewNothingHereInformativeText =
    "This computer has none of the parts the file carries, so nothing was loaded. Nothing on "
    "your bar changed.";
inline constexpr std::string_view loadedTitle = "Preset applied";
inline constexpr std::string_view loadedWholeLine = "The bar now behaves as the file says.";
inline constexpr std::string_view loadedNothingLine =
    "The parts you kept carry no setting, so nothing on your bar changed.";

// Items in running English: "", "A", "A and B", "A, B, and C".
std::string runningList(const std::vector<std::string>& items);

// "Parent > Title" when the parent title is present and not empty; otherwise the title.
std::string partTitle(std::string_view title, const std::optional<std::string>& parentTitle);

// The name trimmed of white space and line breaks, with ".vorlaneshare"; the default file name
// when nothing is left.
std::string proposedFileName(std::string_view name);

// The name itself, "From <author>." and the description itself, or the lines saying a word is
// missing.
std::string fileNameLine(const SharedConfigAuthorWords& words);
std::string fileAuthorLine(const SharedConfigAuthorWords& words);
std::string fileDescriptionLine(const SharedConfigAuthorWords& words);

// The note behind one review row: the part is not here; it carries nothing; it changes
// nothing; or how many of its values would change; with the key-binding note when it binds
// keys (and is here).
std::string reviewNote(std::size_t changingValues, bool carriesNothing, bool isHere,
                       bool bindsKeyCombination);
// "Title: note".
std::string reviewRowLine(std::string_view title, std::string_view note);
// "Name: value" when the value here equals the file's; otherwise "Name: here becomes file",
// with "nothing set" for a value this machine lacks.
std::string reviewValueLine(std::string_view name, const std::optional<std::string>& here,
                            std::string_view inFile);
// "The file carries N part(s). It would change nothing|M value(s)."
std::string reviewSummary(std::size_t partCount, std::size_t changeCount);

// The report after a load.
std::string loadedInformativeText(const std::vector<std::string>& partTitles, bool isWhole);

// The note on settings a file carries for extensions it does not declare.
std::string undeclaredCarriageLine(const std::vector<std::string>& ids);
// The text, followed by that note after an empty line when there are ids.
std::string withUndeclaredCarriage(std::string_view text, const std::vector<std::string>& ids);

// What a saved file carries.
std::string carriesLineFor(const std::vector<std::string>& partTitles,
                           const std::vector<std::string>& emptyPartTitles, bool isComplete);
// The report after a save: "Saved <file>.", and when it explains, what the file carries and
// what it names, each after an empty line.
std::string savedInformativeText(std::string_view fileName, bool explains,
                                 const std::vector<std::string>& partTitles,
                                 const std::vector<std::string>& emptyPartTitles, bool isComplete);

} // namespace vorlane::SharedConfigText
