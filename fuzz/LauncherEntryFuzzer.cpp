// Feeds arbitrary bytes, as the body of a launcher-entry "Update" signal that any client on the
// session bus may send, to the signal's reader and then to the book of counts. The first byte
// picks the sender; the second how many numbered variants of each further id are flooded; the
// third the length of those ids ("\n" between them), which the body follows. Besides never
// crashing, the reader takes a count only in an integer type that fits and a visibility only as
// a boolean, and the book keeps only ids of installed applications (here, those whose name
// begins with "app"), never more than its bound, however many ids a flood names.
#include "Hosting/Files/LauncherEntryCounts.h"
#include "Platform/Bus/LauncherEntrySignals.h"
#include "fuzz/FuzzFinding.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vorlane::LauncherEntryCountBook;

using vorlane::fuzz::finding;

bool installed(const std::string& id) {
    return id.starts_with("app");
}

// The ids a flood names: each listed one, then its numbered variants; a few past the book's
// bound at most, which is as far as a flood can reach.
std::vector<std::string> floodedIds(std::string_view listed, std::size_t variants) {
    constexpr std::size_t most = LauncherEntryCountBook::maximumEntries + 64;
    std::vector<std::string> ids;
    while (!listed.empty() && ids.size() < most) {
        const auto end = listed.find('\n');
        const std::string id(listed.substr(0, end));
        listed = end == std::string_view::npos ? std::string_view() : listed.substr(end + 1);
        ids.push_back(id);
        for (std::size_t n = 1; n <= variants && ids.size() < most; ++n) {
            ids.push_back(id + "-" + std::to_string(n));
        }
    }
    return ids;
}

// Every id of the flood applied with the update, each under one of a few senders, as a flood
// from several clients would; the book keeps the first of them up to its bound and drops
// them all once every sender left.
void flood(const std::vector<std::string>& ids,
           const vorlane::platform::LauncherEntryUpdate& update, std::uint8_t senderByte) {
    LauncherEntryCountBook book(&installed);
    std::set<std::string> kept;
    std::set<std::string> senders;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const std::string sender = ":1." + std::to_string(senderByte) + "." + std::to_string(i % 5);
        senders.insert(sender);
        const std::string uri = "application://" + ids[i];
        const auto id = LauncherEntryCountBook::desktopFileId(uri);
        if (id && installed(*id) && kept.size() < LauncherEntryCountBook::maximumEntries) {
            kept.insert(*id);
        }
        book.apply(sender, uri, update);
        if (book.size() > LauncherEntryCountBook::maximumEntries) {
            finding("the book grew past its bound");
        }
    }
    if (book.size() != kept.size()) {
        finding("the book kept other ids than the first installed ones up to its bound");
    }
    const bool shown = update.count && update.countVisible.value_or(false);
    const auto counts = book.counts();
    if (counts.size() != (shown ? kept.size() : 0)) {
        finding("a flood's visible counts were not all kept, or others were");
    }
    for (const auto& [id, count] : counts) {
        if (!kept.contains(id)) {
            finding("a count kept for an id the flood did not keep");
        }
    }
    for (const auto& sender : senders) {
        book.senderLeft(sender);
    }
    if (book.size() != 0) {
        finding("an entry outlived every sender of the flood");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::size_t listedLength = std::min<std::size_t>(data[2], size - 3);
    const std::string_view listed(reinterpret_cast<const char*>(data + 3), listedLength);
    const std::span<const std::uint8_t> body(data + 3 + listedLength, size - 3 - listedLength);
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
    flood(floodedIds(listed, data[1]), signal->update, data[0]);
    return 0;
}
