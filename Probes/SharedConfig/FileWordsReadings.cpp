// What the file-words check reads of a set of words.
#include "Probes/SharedConfig/FileWordsReadings.h"

#include <cstdio>

namespace vorlane::probes {

namespace {

std::string escapedInQuotes(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

} // namespace

std::string describeWords(const SharedConfigAuthorWords& words) {
    return "name=" + escapedInQuotes(words.name) + " author=" + escapedInQuotes(words.author) +
           " description=" + escapedInQuotes(words.description);
}

std::string describeWordsOrUnreadable(const std::optional<SharedConfigAuthorWords>& words) {
    return words ? describeWords(*words)
                 : "name=<unreadable> author=<unreadable> description=<unreadable>";
}

std::string quotedValues(const std::vector<std::string>& texts) {
    std::string out;
    for (const auto& text : texts) {
        if (!out.empty()) {
            out += " | ";
        }
        out += escapedInQuotes(text);
    }
    return out;
}

bool wordsEqual(const SharedConfigAuthorWords& left, const SharedConfigAuthorWords& right) {
    return left.name == right.name && left.author == right.author &&
           left.description == right.description;
}

bool linesCarryWords(const std::vector<std::string>& lines, const SharedConfigAuthorWords& words) {
    return lines.size() == 3 && lines[0].find(words.name) != std::string::npos &&
           lines[1].find(words.author) != std::string::npos &&
           lines[2].find(words.description) != std::string::npos;
}

bool linesMention(const std::vector<std::string>& lines, const std::vector<std::string>& needles) {
    std::string joined;
    for (const auto& line : lines) {
        if (!joined.empty()) {
            joined += '\n';
        }
        joined += line;
    }
    for (const auto& needle : needles) {
        if (!needle.empty() && joined.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace vorlane::probes
