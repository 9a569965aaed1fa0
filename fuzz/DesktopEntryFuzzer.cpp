// Feeds arbitrary bytes to the reader of desktop entries (any package can install one) and to
// the cleaning of their Exec lines. The reader answers an entry or nothing, its texts UTF-8 and
// an icon either themed or a file; a cleaned Exec line holds no deprecated field code, keeps
// every literal percent sign, and cleaning it again changes nothing.
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Text/UnicodeText.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace vorlane::platform;

using vorlane::fuzz::finding;

// The field codes of a line, "%%" read as a literal percent sign.
std::string fieldCodes(std::string_view exec, std::size_t& literalPercents) {
    std::string codes;
    literalPercents = 0;
    for (std::size_t index = 0; index + 1 < exec.size(); ++index) {
        if (exec[index] != '%') {
            continue;
        }
        const char code = exec[++index];
        if (code == '%') {
            ++literalPercents;
        } else {
            codes.push_back(code);
        }
    }
    return codes;
}

void cleanExec(std::string_view exec) {
    const std::string entryPath = "/tmp/50% entry's.desktop";
    const auto cleaned = execWithoutDeprecatedFieldCodes(exec, entryPath);
    std::size_t before = 0;
    const auto codes = fieldCodes(exec, before);
    if (!cleaned) {
        if (codes.find_first_of("dDnNvm") != std::string::npos) {
            finding("a line with a deprecated code was not cleaned");
        }
        return;
    }
    std::size_t after = 0;
    const auto left = fieldCodes(*cleaned, after);
    if (left.find_first_of("dDnNvm") != std::string::npos) {
        finding("a deprecated code is left in a cleaned line");
    }
    if (after < before) {
        finding("a literal percent sign was lost");
    }
    if (execWithoutDeprecatedFieldCodes(*cleaned, entryPath)) {
        finding("a cleaned line needed cleaning again");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    cleanExec(text);
    const auto entry = readDesktopEntryText(text);
    if (!entry) {
        return 0;
    }
    if (!isWellFormedUtf8(entry->name) || !isWellFormedUtf8(entry->startupWMClass) ||
        !isWellFormedUtf8(entry->icon)) {
        finding("an entry's text is not UTF-8");
    }
    if (!entry->iconNames.empty() && !entry->iconFile.empty()) {
        finding("an icon both themed and a file");
    }
    if (!entry->id.empty()) {
        finding("an entry read from text has an id");
    }
    return 0;
}
