// The composed texts of saving and loading shared configuration files.
#include "Hosting/SharedConfiguration/SharedConfigText.h"

#include "Platform/Text/UnicodeText.h"

namespace vorlane::SharedConfigText {

namespace {

// "1 part", "0 parts", "2 parts".
std::string counted(std::size_t count, std::string_view singular, std::string_view plural) {
    return std::to_string(count) + " " + std::string(count == 1 ? singular : plural);
}

// The first character (a grapheme) in upper case.
std::string capitalized(std::string_view text) {
    const std::string first = platform::graphemePrefix(text, 1);
    // The rest starts after the bytes of the original first character, not of its upper-case form,
    // whose length may differ: a two-byte "é" is replaced whole and the copy goes on at byte 2. An
    // empty text stays empty.
    return platform::uppercased(first) + std::string(text.substr(first.size()));
}

} // namespace

const SharedConfigAuthorWords& ownWords() {
    // Built once from the constants; every caller gets a reference to the same object.
    static const SharedConfigAuthorWords words{std::string(name), std::string(author),
                                               std::string(selfDescription)};
    return words;
}

std::string runningList(const std::vector<std::string>& items) {
    switch (items.size()) {
    case 0:
        return {};
    case 1:
        return items[0];
    case 2:
        return items[0] + " and " + items[1];
    default:
        break;
    }
    // The loop stops before the last item, which takes the "and": A, B and C build "A, B, " and
    // then "and C". With two items this would give "A, and B", hence their own case above.
    std::string text;
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        text += items[i] + ", ";
    }
    return text + "and " + items.back();
}

std::string partTitle(std::string_view title, const std::optional<std::string>& parentTitle) {
    if (parentTitle && !parentTitle->empty()) {
        return *parentTitle + " > " + std::string(title);
    }
    return std::string(title);
}

std::string proposedFileName(std::string_view name) {
    const std::string trimmed = platform::trimmingWhitespace(name);
    // The default name already ends in the extension, so it is returned as it is.
    if (trimmed.empty()) {
        return std::string(defaultFileName);
    }
    return trimmed + "." + std::string(packageFileExtension);
}

std::string fileNameLine(const SharedConfigAuthorWords& words) {
    return words.name.empty() ? std::string(namelessFileLine) : words.name;
}

std::string fileAuthorLine(const SharedConfigAuthorWords& words) {
    return words.author.empty() ? std::string(authorlessFileLine) : "From " + words.author + ".";
}

std::string fileDescriptionLine(const SharedConfigAuthorWords& words) {
    return words.description.empty() ? std::string(descriptionlessFileLine) : words.description;
}

std::string reviewNote(std::size_t changingValues, bool carriesNothing, bool isHere,
                       bool bindsKeyCombination) {
    // Tested first, so a part that is not here gets this note alone, whatever the other arguments
    // say.
    if (!isHere) {
        return std::string(notHereNote);
    }
    std::string note;
    if (carriesNothing) {
        note = carriesNothingNote;
    } else if (changingValues < 1) {
        note = reviewNoChangeNote;
    } else {
        note = counted(changingValues, "value", "values") + " would change";
    }
    // Added to any of the three notes above: 3 changing values with a key combination read "3
    // values would change, and " followed by the key note.
    if (bindsKeyCombination) {
        note += ", and " + std::string(bindsKeysNote);
    }
    return note;
}

std::string reviewRowLine(std::string_view title, std::string_view note) {
    return std::string(title) + ": " + std::string(note);
}

std::string reviewValueLine(std::string_view name, const std::optional<std::string>& here,
                            std::string_view inFile) {
    // Compares the texts as shown, so values that read alike count as equal. With no value here
    // and "2" in the file, a line named Size reads "Size: nothing set becomes 2".
    if (here && *here == inFile) {
        return std::string(name) + ": " + std::string(inFile);
    }
    return std::string(name) + ": " + (here ? *here : std::string(carriesNothingNote)) +
           " becomes " + std::string(inFile);
}

std::string reviewSummary(std::size_t partCount, std::size_t changeCount) {
    // 1 part and 0 changes read "The file carries 1 part. It would change nothing."
    return "The file carries " + counted(partCount, "part", "parts") + ". It would change " +
           (changeCount == 0 ? std::string("nothing") : counted(changeCount, "value", "values")) +
           ".";
}

std::string loadedInformativeText(const std::vector<std::string>& partTitles, bool isWhole) {
    // Tested before isWhole, so a whole load with no part titles still reports that nothing
    // changed.
    if (partTitles.empty()) {
        return std::string(loadedNothingLine);
    }
    if (isWhole) {
        return std::string(loadedWholeLine);
    }
    return "The bar now behaves as the file says for " + runningList(partTitles) +
           ". Everything else is as you left it.";
}

// Needs at least one id, since an empty list would leave a gap in the sentence;
// withUndeclaredCarriage does not call it for none.
std::string undeclaredCarriageLine(const std::vector<std::string>& ids) {
    return "The file also carries settings for " + runningList(ids) +
           ", which it does not declare. Nothing under " + (ids.size() == 1 ? "it" : "them") +
           " was applied.";
}

std::string withUndeclaredCarriage(std::string_view text, const std::vector<std::string>& ids) {
    if (ids.empty()) {
        return std::string(text);
    }
    return std::string(text) + "\n\n" + undeclaredCarriageLine(ids);
}

std::string carriesLineFor(const std::vector<std::string>& partTitles,
                           const std::vector<std::string>& emptyPartTitles, bool isComplete) {
    // A complete file gets the fixed line, and both title lists are then ignored, even when they
    // are empty.
    if (isComplete) {
        return std::string(carriesLine);
    }
    if (partTitles.empty()) {
        return "The file carries how the bar behaves. You chose none of it, so it carries no "
               "setting.";
    }
    std::string line =
        "The file carries how the bar behaves. You chose " + runningList(partTitles) + ".";
    // The list opens a sentence here, hence the capital, and the verb follows the count: "sounds"
    // and "keys" give "Sounds and keys have nothing set." This is not reached when partTitles is
    // empty.
    if (!emptyPartTitles.empty()) {
        line += " " + capitalized(runningList(emptyPartTitles)) + " " +
                (emptyPartTitles.size() == 1 ? "has" : "have") + " nothing set.";
    }
    return line;
}

std::string savedInformativeText(std::string_view fileName, bool explains,
                                 const std::vector<std::string>& partTitles,
                                 const std::vector<std::string>& emptyPartTitles, bool isComplete) {
    const std::string saved = "Saved " + std::string(fileName) + ".";
    // The title lists and isComplete matter only past this point; a save that does not explain
    // reports just the file name.
    if (!explains) {
        return saved;
    }
    return saved + "\n\n" + carriesLineFor(partTitles, emptyPartTitles, isComplete) + "\n\n" +
           std::string(namesNothingLine);
}

} // namespace vorlane::SharedConfigText
