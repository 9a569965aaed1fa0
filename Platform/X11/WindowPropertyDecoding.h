// What other clients put on their windows, decoded from the bytes the server hands back: the
// values of their properties (texts, lists of numbers, icons, WM_HINTS) and the pieces of
// startup-notification messages. Any client can write any bytes there, so every function here
// is pure, bounded and total over its input; the live desktop reads the server and calls them.
#pragma once

#include "Platform/Desktop/WindowCapture.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

// The predefined STRING atom (its number is fixed by the protocol): text in ISO 8859-1.
inline constexpr std::uint32_t stringTypeAtom = 31;

// The 32-bit items of a property; none unless its format is 32 (a trailing partial item is left
// out).
std::vector<std::uint32_t> decodeCardinals(std::uint8_t format,
                                           std::span<const std::uint8_t> bytes);
std::optional<std::uint32_t> decodeFirstCardinal(std::uint8_t format,
                                                 std::span<const std::uint8_t> bytes);

// A text property (a title, an application or startup id) as well-formed UTF-8, trailing NULs
// dropped (some clients count one in the length). Bytes that are well-formed UTF-8 stay as they
// are, whatever the type: many clients put UTF-8 in STRING properties. Otherwise STRING is read
// as ISO 8859-1, as its type says, and any other type as UTF-8 whose ill-formed sequences
// become U+FFFD. Empty unless the format is 8.
std::string decodeText(std::uint32_t type, std::uint8_t format,
                       std::span<const std::uint8_t> bytes);
// The NUL-separated texts of a list property (WM_CLASS), each decoded as decodeText does; a
// final text without its NUL counts, an empty one after the last NUL does not.
std::vector<std::string> decodeTexts(std::uint32_t type, std::uint8_t format,
                                     std::span<const std::uint8_t> bytes);

// The longest side of an icon read from _NET_WM_ICON: one that claims more is refused, as is
// every icon after it in the value.
inline constexpr std::uint32_t maximumIconSide = 4096;

// The largest of the icons in a _NET_WM_ICON value (width, height, then width × height
// non-premultiplied ARGB words, one icon after another) whose sides are at most `side`, else
// the smallest, as premultiplied RGBA; absent when the value holds no whole icon. An icon whose
// header claims more pixels than the words that follow ends the reading there.
std::optional<CapturedImage> decodeIconOfSize(std::span<const std::uint32_t> words, int side);

// The icon pixmap (and its mask, 0 when none) that WM_HINTS names; absent when it names none.
struct IconHints {
    std::uint32_t pixmap = 0;
    std::uint32_t mask = 0;

    bool operator==(const IconHints&) const = default;
};
std::optional<IconHints> decodeIconHints(std::span<const std::uint32_t> items);

// Whether a window takes the input focus when it is given it, as ICCCM's input models say: not
// one whose WM_HINTS say it takes no input (the input hint set, and false) unless it asks for
// the focus itself (WM_TAKE_FOCUS among its protocols). A window without the hint takes it.
bool takesInputFocus(std::span<const std::uint32_t> hints, bool offersTakeFocus);

// The longest side of a WM_HINTS icon pixmap that is read at all: a bigger one is no icon a bar
// draws, and reading its pixels would cost what its owner chose.
inline constexpr int maximumPixmapIconSide = 1024;
// The longest side of any pixmap read (the desktop's background is as large as the screen):
// what the protocol's 16-bit sizes allow.
inline constexpr int maximumPixmapSide = 65535;
// Whether a pixmap of that size is read when no side may pass `maximumSide`.
bool pixmapSizeAccepted(int width, int height, int maximumSide);

// The image bytes the server answered for a pixmap: 1-bit rows (padded to `scanlinePad` bits,
// in the server's bit order) or, at depth 24 and 32, four bytes per pixel (blue, green, red,
// alpha; premultiplied at depth 32, opaque at 24).
struct PixmapBytes {
    int width = 0;
    int height = 0;
    int depth = 0;
    std::span<const std::uint8_t> data;
    unsigned scanlinePad = 32;
    bool lowBitFirst = true;
};
// The pixmap as premultiplied RGBA (a 1-bit one black on white), cleared where the 1-bit mask
// (of the same size) is 0; absent when pixmapSizeAccepted refuses the size, the depth is not
// read here or the bytes are fewer than the size needs. A mask too short for the size is left
// out.
std::optional<CapturedImage> decodePixmap(const PixmapBytes& pixmap,
                                          const std::optional<PixmapBytes>& mask, int maximumSide);

// What the bar knows of a process when a window names it.
enum class ProcessStanding {
    gone,      // no such process
    otherUser, // another user's: never signalled
    session,   // pid 1, the bar itself, or the session that started it: never signalled
    user,      // one of the user's own programs
};

// The process a window belongs to. The X server's answer (the local client that made the
// window, from the X-Resource extension) stands wherever it has one, whatever the window says:
// _NET_WM_PID is only what a client claims, and a client may name any process there. Without an
// answer (a remote client, a server without the extension) the claim is taken only for one of
// the user's own running programs; anything else gives none, so the window is neither grouped
// with that process nor is the process ever signalled on its behalf.
std::optional<std::int32_t> windowProcess(std::optional<std::int32_t> serverPid,
                                          std::optional<std::uint32_t> claimedPid,
                                          ProcessStanding claimedStanding);

// A startup-notification message, "kind: KEY=VALUE KEY="VALUE" ...": the kind before the
// colon ("new", "change", "remove") and each key's value. A value is quoted with '"' or runs to
// the next space; a backslash keeps the byte after it as it is, inside quotes or out. Keys are
// read only where one may begin (after the kind, or after a whole value and its spaces), so text
// inside another key's value never reads as a key; a key given twice keeps its first value, and
// a piece with no '=' or no key is passed over up to the next space.
struct StartupMessage {
    std::string kind;
    std::map<std::string, std::string, std::less<>> values;

    // The key's value; empty when the message has none.
    std::string value(std::string_view key) const;
    bool operator==(const StartupMessage&) const = default;
};
// Absent for a message with no kind (no colon, or nothing before it).
std::optional<StartupMessage> parseStartupMessage(std::string_view message);
// A value as a message writes it: quoted, with '"' and '\' escaped, so that it reads back whole.
std::string quotedStartupValue(std::string_view value);

// The longest startup-notification message kept: real ones are a few hundred bytes, so one that
// passes this is dropped whole rather than grown without end.
inline constexpr std::size_t maximumStartupMessageBytes = 4096;
// The senders whose unfinished messages are kept at once; beyond it the oldest is dropped.
inline constexpr std::size_t maximumUnfinishedStartupMessages = 64;

// Joins the 20-byte pieces of startup-notification messages, per sending window: a BEGIN piece
// starts a message over, a NUL ends it. A message that passes the cap is dropped, and so are its
// remaining pieces up to its NUL; a piece with no message begun is ignored.
class StartupMessageAssembler {
public:
    // The message the piece completes, if it completes one.
    std::optional<std::string> take(std::uint32_t window, bool begins,
                                    std::span<const std::uint8_t> piece);
    // The senders with a message under way (or being dropped).
    std::size_t unfinished() const { return messages_.size(); }
    // The bytes held for them.
    std::size_t heldBytes() const;

private:
    struct Unfinished {
        std::string text;
        bool dropping = false;
        std::uint64_t begun = 0;
    };
    std::map<std::uint32_t, Unfinished> messages_;
    std::uint64_t nextBegun_ = 0;
};

} // namespace vorlane::platform::x11
