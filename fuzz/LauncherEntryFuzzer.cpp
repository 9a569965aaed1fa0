// Feeds arbitrary bytes, as the body of a launcher-entry "Update" signal that any client on the
// session bus may send, to the signal's reader and then to the book of counts. The first byte
// picks the sender. Besides never crashing, the reader takes a count only in an integer type
// that fits and a visibility only as a boolean, and the book keeps only ids of installed
// applications (here, those whose name begins with "app"), never more than its bound.
#include "Hosting/Files/LauncherEntryCounts.h"
#include "Platform/Bus/LauncherEntrySignals.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using vorlane::LauncherEntryCountBook;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "launcher entry finding: %s\n", what);
    std::abort();
}

bool installed(const std::string& id) {
    return id.starts_with("app");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> body(data + 1, size - 1);
    const auto signal = vorlane::platform::readLauncherEntrySignal(body);
    if (!signal) {
        return 0;
    }
    if (signal->appURI.size() > body.size()) {
        finding("a URI longer than the body");
    }
    // Applied over and over under several senders, as a flood would; the book stays bounded and
    // keeps only installed ids.
    LauncherEntryCountBook book(&installed);
    const std::string sender = ":1." + std::to_string(data[0]);
    for (int round = 0; round < 4; ++round) {
        book.apply(sender + std::to_string(round), signal->appURI, signal->update);
    }
    book.apply(sender, "application://unlisted.desktop", signal->update);
    if (book.size() > 1) {
        finding("the book kept more than the one id the updates named");
    }
    for (const auto& [id, count] : book.counts()) {
        if (!installed(id)) {
            finding("a count kept for an id no installed application has");
        }
        if (!signal->update.count || *signal->update.count != count) {
            finding("a count other than the one the update carried");
        }
    }
    const auto id = LauncherEntryCountBook::desktopFileId(signal->appURI);
    const bool shown =
        id && installed(*id) && signal->update.count && signal->update.countVisible.value_or(false);
    if (shown != !book.counts().empty()) {
        finding("a visible count of an installed application was not kept, or another was");
    }
    book.senderLeft(sender + "3");
    if (!book.counts().empty()) {
        finding("a count outlived the sender that last set it");
    }
    return 0;
}
