// Feeds arbitrary bytes to the decoders of what other clients put on their windows: texts,
// lists, _NET_WM_ICON, WM_HINTS, icon pixmaps and startup-notification pieces. The first byte
// picks the decoder. Besides never crashing, each must keep its promise: texts come out as
// UTF-8 the JSON writer takes, an icon is one whole icon of the value within the side bound,
// and startup messages stay under their cap however the pieces come.
#include "Platform/Json/JsonWriter.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace vorlane::platform;
using namespace vorlane::platform::x11;

using vorlane::fuzz::finding;

// Tests the text with two independent judges, the UTF-8 check and the JSON writer. Each has its
// own finding, so a disagreement between them shows too.
void checkText(const std::string& text) {
    if (!isWellFormedUtf8(text)) {
        finding("a decoded text is not UTF-8");
    }
    try {
        (void)dumpCompact(nlohmann::json{{"title", text}});
    } catch (const std::exception&) {
        finding("the JSON writer refuses a decoded text");
    }
}

// Copies the bytes into 32-bit words in the machine's byte order. One to three trailing bytes are
// dropped: 11 bytes give 2 words.
std::vector<std::uint32_t> wordsOf(std::span<const std::uint8_t> bytes) {
    std::vector<std::uint32_t> words(bytes.size() / 4);
    // The copy is skipped for no words, because memcpy must not be given a null pointer even for
    // zero bytes. A copy is used rather than a cast because callers pass spans that may start at
    // an unaligned address.
    if (!words.empty()) {
        std::memcpy(words.data(), bytes.data(), words.size() * 4);
    }
    return words;
}

void texts(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    // An even byte decodes under stringTypeAtom and an odd one under type 300; both must pass the
    // same checks below.
    const std::uint32_t type = bytes[0] % 2 == 0 ? stringTypeAtom : 300;
    const auto rest = bytes.subspan(1);
    const auto text = decodeText(type, 8, rest);
    checkText(text);
    const std::string_view raw(reinterpret_cast<const char*>(rest.data()), rest.size());
    // Well-formed input must come back byte for byte, inner NULs included, under either type. A
    // value ending in NUL is exempt from the comparison. The empty() test comes first because
    // back() on an empty view is undefined.
    if (isWellFormedUtf8(raw) && (raw.empty() || raw.back() != '\0') && text != raw) {
        finding("a well-formed text was changed");
    }
    std::size_t total = 0;
    for (const auto& each : decodeTexts(type, 8, rest)) {
        checkText(each);
        total += each.size();
    }
    // Each byte becomes at most three (U+FFFD for one ill-formed byte).
    if (total > rest.size() * 3) {
        finding("the texts of a list grew past three bytes a byte");
    }
    // Text has items of 8 bits, so any other format must give nothing, whatever the bytes hold.
    if (!decodeText(type, 32, rest).empty() || !decodeTexts(type, 16, rest).empty()) {
        finding("items of 16 or 32 bits read as text");
    }
}

void lists(std::span<const std::uint8_t> bytes) {
    const auto cardinals = decodeCardinals(32, bytes);
    // A partial item at the end does not count: 10 bytes make 2 items.
    if (cardinals.size() != bytes.size() / 4) {
        finding("a list has a wrong number of items");
    }
    const auto first = decodeFirstCardinal(32, bytes);
    // The first item must exist exactly when the list has one. If the two disagree on that, the
    // left side is already true, so cardinals[0] is not read from an empty list.
    if (first.has_value() != !cardinals.empty() || (first && *first != cardinals[0])) {
        finding("the first item differs from the list's");
    }
    // The optional itself is tested, not its value, so a first item of 0 would count as wrongly
    // read too.
    if (!decodeCardinals(8, bytes).empty() || decodeFirstCardinal(16, bytes)) {
        finding("8- or 16-bit items read as 32-bit ones");
    }
}

void icons(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return;
    }
    // The side asked for ranges from 0 to 255, so zero is tried as well.
    const int side = bytes[0];
    const auto words = wordsOf(bytes.subspan(1));
    const auto icon = decodeIconOfSize(words, side);
    if (!icon) {
        return;
    }
    const auto width = static_cast<std::uint32_t>(icon->width);
    const auto height = static_cast<std::uint32_t>(icon->height);
    if (icon->width <= 0 || icon->height <= 0 || width > maximumIconSide ||
        height > maximumIconSide) {
        finding("an icon outside the side bound");
    }
    // The width is widened before multiplying, so the product is not cut to 32 bits. A 16 by 16
    // icon needs 1024 bytes.
    if (icon->rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        finding("an icon's pixels are not what its size says");
    }
    // It is one of the whole icons the value holds, in its order.
    bool whole = false;
    // Walks the value as the decoder must: a width word, a height word, then width times height
    // pixels. A 2 by 1 icon at 0 takes 4 words, so the next starts at 4.
    for (std::size_t at = 0; at + 2 <= words.size();) {
        const std::size_t pixels = static_cast<std::size_t>(words[at]) * words[at + 1];
        // A zero side, a side past the bound or missing pixels ends the walk, so nothing after a
        // broken icon counts as whole. The loop condition keeps the subtraction from wrapping
        // below zero.
        if (words[at] == 0 || words[at + 1] == 0 || words[at] > maximumIconSide ||
            words[at + 1] > maximumIconSide || words.size() - at - 2 < pixels) {
            break;
        }
        whole = whole || (words[at] == width && words[at + 1] == height);
        at += 2 + pixels;
    }
    if (!whole) {
        finding("an icon that is no whole icon of the value");
    }
    // Colours are premultiplied, so no channel may exceed alpha; a pixel with alpha 0 must be all
    // zero.
    for (std::size_t index = 0; index < icon->rgba.size(); index += 4) {
        const auto alpha = icon->rgba[index + 3];
        if (icon->rgba[index] > alpha || icon->rgba[index + 1] > alpha ||
            icon->rgba[index + 2] > alpha) {
            finding("a pixel brighter than its alpha");
        }
    }
}

void hintsAndPixmaps(std::span<const std::uint8_t> bytes) {
    const auto words = wordsOf(bytes);
    if (const auto named = decodeIconHints(words); named && named->pixmap == 0) {
        finding("hints name a pixmap of none");
    }
    if (bytes.size() < 6) {
        return;
    }
    // The low three bits of the second byte become bits 8 to 10, giving sides from 0 to 2047:
    // bytes 0x10 and 0x01 make 272.
    const int width = bytes[0] | ((bytes[1] & 0x7) << 8);
    const int height = bytes[2] | ((bytes[3] & 0x7) << 8);
    const int depths[] = {1, 24, 32, 16};
    const int depth = depths[bytes[4] % 4];
    // The sixth byte packs the remaining choices. With 13, the remainder 1 picks pad 16, bit 4
    // sets the pixmap's last flag, bit 8 adds a mask, and bit 16, being clear, leaves the mask's
    // flag false.
    const unsigned pads[] = {8, 16, 32, 0};
    const PixmapBytes pixmap{
        width, height, depth, bytes.subspan(6), pads[bytes[5] % 4], (bytes[5] & 4) != 0};
    // The mask reads the same bytes as the image, at the same size but one bit deep.
    const std::optional<PixmapBytes> mask =
        (bytes[5] & 8) != 0 ? std::optional(PixmapBytes{width, height, 1, bytes.subspan(6), 32,
                                                        (bytes[5] & 16) != 0})
                            : std::nullopt;
    const auto image = decodePixmap(pixmap, mask, maximumPixmapIconSide);
    if (!image) {
        return;
    }
    if (!pixmapSizeAccepted(image->width, image->height, maximumPixmapIconSide) ||
        image->width != width || image->height != height ||
        image->rgba.size() != static_cast<std::size_t>(width) * height * 4) {
        finding("a pixmap icon of another size than its own");
    }
}

void startupPieces(std::span<const std::uint8_t> bytes) {
    StartupMessageAssembler assembler;
    // Each piece: a byte naming the sender (low bits) and whether it begins, then 20 bytes.
    // The bytes repeat to make messages long enough to pass the cap.
    const std::size_t rounds = bytes.size() < 64 ? 300 : 1;
    for (std::size_t round = 0; round < rounds; ++round) {
        // A tail shorter than 21 bytes is dropped, so 50 bytes make 2 pieces. One assembler takes
        // them all, which lets unfinished messages pile up.
        for (std::size_t at = 0; at + 21 <= bytes.size(); at += 21) {
            const std::uint32_t window = bytes[at] & 0x7F;
            // A message may begin in the first round alone. Later rounds continue it; beginning
            // again each time would keep it from growing to the cap.
            const bool begins = round == 0 && (bytes[at] & 0x80) != 0;
            const auto message = assembler.take(window, begins, bytes.subspan(at + 1, 20));
            if (message && (message->size() > maximumStartupMessageBytes ||
                            message->find('\0') != std::string::npos)) {
                finding("a startup message past its cap or holding a NUL");
            }
            // Checked after each piece, whether or not a message was finished, so a passing excess
            // is caught as well.
            if (assembler.unfinished() > maximumUnfinishedStartupMessages ||
                assembler.heldBytes() >
                    maximumUnfinishedStartupMessages * maximumStartupMessageBytes) {
                finding("unfinished startup messages past their bound");
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The byte that picks the decoder must exist before it is read. What follows it may be empty,
    // which each decoder check has to bear.
    if (size == 0) {
        return 0;
    }
    const std::span<const std::uint8_t> bytes(data + 1, size - 1);
    switch (data[0] % 5) {
    case 0:
        texts(bytes);
        break;
    case 1:
        lists(bytes);
        break;
    case 2:
        icons(bytes);
        break;
    case 3:
        hintsAndPixmaps(bytes);
        break;
    default:
        startupPieces(bytes);
        break;
    }
    return 0;
}
