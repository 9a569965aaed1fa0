// Feeds arbitrary bytes to the reader of startup-notification messages, which any client on the
// display can send. Besides never crashing, the reader must keep its promises: a message reads
// as a kind and keys only where keys may begin, so a message written from what it read reads
// back the same, and a key placed inside another key's quoted value is never read as a key.
#include "Platform/X11/WindowPropertyDecoding.h"
#include "fuzz/FuzzFinding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace vorlane::platform::x11;

using vorlane::fuzz::finding;

std::string written(const StartupMessage& message) {
    std::string text = message.kind + ":";
    for (const auto& [key, value] : message.values) {
        text += " " + key + "=" + quotedStartupValue(value);
    }
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view message(reinterpret_cast<const char*>(data), size);
    const auto parsed = parseStartupMessage(message);
    if (!parsed) {
        if (message.find(':') != 0 && message.find(':') != std::string_view::npos) {
            finding("a message with a kind was refused");
        }
    } else {
        if (parsed->kind.empty() || parsed->kind.find(':') != std::string::npos) {
            finding("a kind that is empty or holds the colon");
        }
        for (const auto& [key, value] : parsed->values) {
            if (key.empty() || key.find_first_of("= \"\\") != std::string::npos) {
                finding("a key that is empty or holds what ends a key");
            }
            if (value.size() > size) {
                finding("a value longer than the message");
            }
        }
        // What was read, written again, reads back the same (a kind with spaces included).
        const auto again = parseStartupMessage(written(*parsed));
        if (!again || *again != *parsed) {
            finding("a message written from what was read reads back otherwise");
        }
    }
    // The input as another key's quoted value hides whatever it holds: the message names the
    // launch its own ID key names, never one inside the value.
    const auto hiding =
        parseStartupMessage("remove: NAME=" + quotedStartupValue(message) + " ID=\"the-launch\"");
    if (!hiding || hiding->values.size() != 2 || hiding->value("ID") != "the-launch" ||
        hiding->value("NAME") != message) {
        finding("text inside a quoted value was read as keys");
    }
    return 0;
}
