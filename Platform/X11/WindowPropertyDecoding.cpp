// Window properties and startup-notification pieces decoded from bytes, with no server in sight.
#include "Platform/X11/WindowPropertyDecoding.h"

#include "Platform/Text/UnicodeText.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

namespace vorlane::platform::x11 {
namespace {

std::string latin1ToUtf8(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text.push_back(c);
        } else {
            text.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            text.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
    return text;
}

std::string textOf(std::uint32_t type, std::string_view bytes) {
    if (isWellFormedUtf8(bytes)) {
        return std::string(bytes);
    }
    return type == stringTypeAtom ? latin1ToUtf8(bytes) : repairUtf8(bytes);
}

std::string_view viewOf(std::span<const std::uint8_t> bytes) {
    return std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

} // namespace

std::vector<std::uint32_t> decodeCardinals(std::uint8_t format,
                                           std::span<const std::uint8_t> bytes) {
    std::vector<std::uint32_t> values;
    if (format != 32) {
        return values;
    }
    values.resize(bytes.size() / 4);
    if (!values.empty()) {
        std::memcpy(values.data(), bytes.data(), values.size() * 4);
    }
    return values;
}

std::optional<std::uint32_t> decodeFirstCardinal(std::uint8_t format,
                                                 std::span<const std::uint8_t> bytes) {
    if (format != 32 || bytes.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data(), 4);
    return value;
}

std::string decodeText(std::uint32_t type, std::uint8_t format,
                       std::span<const std::uint8_t> bytes) {
    if (format != 8) {
        return {};
    }
    auto view = viewOf(bytes);
    while (!view.empty() && view.back() == '\0') {
        view.remove_suffix(1);
    }
    return textOf(type, view);
}

std::vector<std::string> decodeTexts(std::uint32_t type, std::uint8_t format,
                                     std::span<const std::uint8_t> bytes) {
    std::vector<std::string> values;
    if (format != 8) {
        return values;
    }
    auto rest = viewOf(bytes);
    while (!rest.empty()) {
        const auto end = rest.find('\0');
        values.push_back(textOf(type, rest.substr(0, end)));
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return values;
}

std::optional<CapturedImage> decodeIconOfSize(std::span<const std::uint32_t> words, int side) {
    struct Found {
        std::size_t at = 0;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    std::optional<Found> fitting;
    std::optional<Found> smallest;
    const auto bound = static_cast<std::uint32_t>(std::max(side, 1));
    for (std::size_t at = 0; at + 2 <= words.size();) {
        const std::uint32_t width = words[at];
        const std::uint32_t height = words[at + 1];
        // A bound on each side keeps the product from overflowing.
        if (width == 0 || height == 0 || width > maximumIconSide || height > maximumIconSide ||
            words.size() - at - 2 < static_cast<std::size_t>(width) * height) {
            break;
        }
        const Found found{at + 2, width, height};
        const auto longer = std::max(width, height);
        if (longer <= bound && (!fitting || longer > std::max(fitting->width, fitting->height))) {
            fitting = found;
        }
        if (!smallest || longer < std::max(smallest->width, smallest->height)) {
            smallest = found;
        }
        at += 2 + static_cast<std::size_t>(width) * height;
    }
    const auto chosen = fitting ? fitting : smallest;
    if (!chosen) {
        return std::nullopt;
    }
    CapturedImage image;
    image.width = static_cast<int>(chosen->width);
    image.height = static_cast<int>(chosen->height);
    const std::size_t pixels = static_cast<std::size_t>(chosen->width) * chosen->height;
    image.rgba.resize(pixels * 4);
    for (std::size_t index = 0; index < pixels; ++index) {
        const std::uint32_t argb = words[chosen->at + index];
        const std::uint32_t alpha = argb >> 24;
        const auto premultiplied = [&](std::uint32_t channel) {
            return static_cast<std::uint8_t>((channel * alpha + 127) / 255);
        };
        std::uint8_t* out = image.rgba.data() + index * 4;
        out[0] = premultiplied((argb >> 16) & 0xFF);
        out[1] = premultiplied((argb >> 8) & 0xFF);
        out[2] = premultiplied(argb & 0xFF);
        out[3] = static_cast<std::uint8_t>(alpha);
    }
    return image;
}

std::optional<IconHints> decodeIconHints(std::span<const std::uint32_t> items) {
    // ICCCM's WM_HINTS: flags first; the icon pixmap is the fourth item, its mask the eighth.
    constexpr std::uint32_t iconPixmapHint = 1u << 2;
    constexpr std::uint32_t iconMaskHint = 1u << 5;
    if (items.size() < 4 || (items[0] & iconPixmapHint) == 0 || items[3] == 0) {
        return std::nullopt;
    }
    const std::uint32_t mask = items.size() >= 8 && (items[0] & iconMaskHint) != 0 ? items[7] : 0;
    return IconHints{items[3], mask};
}

bool takesInputFocus(std::span<const std::uint32_t> hints, bool offersTakeFocus) {
    constexpr std::uint32_t inputHint = 1u << 0;
    const bool refusesInput = hints.size() >= 2 && (hints[0] & inputHint) != 0 && hints[1] == 0;
    return !refusesInput || offersTakeFocus;
}

bool pixmapSizeAccepted(int width, int height, int maximumSide) {
    return width > 0 && height > 0 && width <= maximumSide && height <= maximumSide;
}

namespace {

// The rows of a 1-bit image as the server pads and orders them.
class BitRows {
public:
    BitRows(const PixmapBytes& image)
        : data_(image.data),
          stride_(image.scanlinePad == 0 || image.scanlinePad % 8 != 0
                      ? 0
                      : ((static_cast<std::size_t>(image.width) + image.scanlinePad - 1) /
                         image.scanlinePad) *
                            image.scanlinePad / 8),
          lowBitFirst_(image.lowBitFirst) {}

    bool fits(int height) const {
        return stride_ != 0 && stride_ * static_cast<std::size_t>(height) <= data_.size();
    }
    bool at(int x, int y) const {
        const std::uint8_t byte =
            data_[stride_ * static_cast<std::size_t>(y) + static_cast<std::size_t>(x) / 8];
        const int bit = lowBitFirst_ ? x % 8 : 7 - x % 8;
        return ((byte >> bit) & 1) != 0;
    }

private:
    std::span<const std::uint8_t> data_;
    std::size_t stride_;
    bool lowBitFirst_;
};

} // namespace

std::optional<CapturedImage> decodePixmap(const PixmapBytes& pixmap,
                                          const std::optional<PixmapBytes>& mask, int maximumSide) {
    if (!pixmapSizeAccepted(pixmap.width, pixmap.height,
                            std::min(maximumSide, maximumPixmapSide))) {
        return std::nullopt;
    }
    const int width = pixmap.width;
    const int height = pixmap.height;
    const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    CapturedImage result;
    result.width = width;
    result.height = height;
    if (pixmap.depth == 1) {
        const BitRows bits(pixmap);
        if (!bits.fits(height)) {
            return std::nullopt;
        }
        result.rgba.resize(pixels * 4);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const std::uint8_t value = bits.at(x, y) ? 0 : 255;
                std::uint8_t* out =
                    result.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                out[0] = out[1] = out[2] = value;
                out[3] = 255;
            }
        }
    } else if (pixmap.depth == 24 || pixmap.depth == 32) {
        if (pixmap.data.size() != pixels * 4) {
            return std::nullopt;
        }
        result.rgba.resize(pixels * 4);
        const bool opaque = pixmap.depth != 32;
        for (std::size_t index = 0; index < pixels; ++index) {
            const std::uint8_t* pixel = pixmap.data.data() + index * 4;
            std::uint8_t* out = result.rgba.data() + index * 4;
            out[0] = pixel[2];
            out[1] = pixel[1];
            out[2] = pixel[0];
            out[3] = opaque ? 255 : pixel[3];
        }
    } else {
        return std::nullopt;
    }
    if (mask && mask->width == width && mask->height == height) {
        const BitRows bits(*mask);
        if (bits.fits(height)) {
            for (int y = 0; y < height; ++y) {
                for (int x = 0; x < width; ++x) {
                    if (!bits.at(x, y)) {
                        std::uint8_t* out =
                            result.rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
                        out[0] = out[1] = out[2] = out[3] = 0;
                    }
                }
            }
        }
    }
    return result;
}

std::size_t StartupMessageAssembler::heldBytes() const {
    std::size_t held = 0;
    for (const auto& [window, message] : messages_) {
        held += message.text.size();
    }
    return held;
}

std::optional<std::string> StartupMessageAssembler::take(std::uint32_t window, bool begins,
                                                         std::span<const std::uint8_t> piece) {
    auto found = messages_.find(window);
    if (begins) {
        if (found == messages_.end()) {
            if (messages_.size() >= maximumUnfinishedStartupMessages) {
                // A sender that never ends its message gives way to the others.
                const auto oldest = std::min_element(
                    messages_.begin(), messages_.end(),
                    [](const auto& a, const auto& b) { return a.second.begun < b.second.begun; });
                messages_.erase(oldest);
            }
            found = messages_.emplace(window, Unfinished{}).first;
        }
        found->second = Unfinished{{}, false, nextBegun_++};
    } else if (found == messages_.end()) {
        return std::nullopt;
    }
    Unfinished& message = found->second;
    for (const auto byte : piece) {
        if (byte == 0) {
            const bool dropped = message.dropping;
            std::string complete = std::move(message.text);
            messages_.erase(found);
            if (dropped) {
                return std::nullopt;
            }
            return complete;
        }
        if (message.dropping) {
            continue;
        }
        if (message.text.size() >= maximumStartupMessageBytes) {
            message.dropping = true;
            message.text = std::string();
            continue;
        }
        message.text.push_back(static_cast<char>(byte));
    }
    return std::nullopt;
}

std::optional<std::int32_t> windowProcess(std::optional<std::int32_t> serverPid,
                                          std::optional<std::uint32_t> claimedPid,
                                          ProcessStanding claimedStanding) {
    if (serverPid && *serverPid > 0) {
        return serverPid;
    }
    if (!claimedPid || *claimedPid <= 1 || *claimedPid > 0x7FFFFFFFu ||
        claimedStanding != ProcessStanding::user) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*claimedPid);
}

std::string StartupMessage::value(std::string_view key) const {
    const auto found = values.find(key);
    return found == values.end() ? std::string() : found->second;
}

std::string quotedStartupValue(std::string_view value) {
    std::string result = "\"";
    for (const char c : value) {
        if (c == '"' || c == '\\') {
            result.push_back('\\');
        }
        result.push_back(c);
    }
    result.push_back('"');
    return result;
}

std::optional<StartupMessage> parseStartupMessage(std::string_view message) {
    const auto colon = message.find(':');
    if (colon == std::string_view::npos || colon == 0) {
        return std::nullopt;
    }
    StartupMessage parsed;
    parsed.kind = std::string(message.substr(0, colon));
    std::size_t at = colon + 1;
    const auto size = message.size();
    while (at < size) {
        while (at < size && message[at] == ' ') {
            ++at;
        }
        if (at >= size) {
            break;
        }
        const auto keyStart = at;
        while (at < size && message[at] != '=' && message[at] != ' ' && message[at] != '"' &&
               message[at] != '\\') {
            ++at;
        }
        const bool hasValue = at < size && message[at] == '=';
        const auto key = message.substr(keyStart, at - keyStart);
        if (hasValue) {
            ++at;
        }
        // The value, quoted or bare; read in full even for a piece that is passed over, so
        // that what it holds is never taken for keys.
        std::string value;
        bool quoted = false;
        while (at < size) {
            const char c = message[at];
            if (c == '\\' && at + 1 < size) {
                value.push_back(message[at + 1]);
                at += 2;
                continue;
            }
            if (c == '"') {
                quoted = !quoted;
                ++at;
                continue;
            }
            if (c == ' ' && !quoted) {
                break;
            }
            value.push_back(c);
            ++at;
        }
        if (hasValue && !key.empty()) {
            parsed.values.try_emplace(std::string(key), std::move(value));
        }
    }
    return parsed;
}

} // namespace vorlane::platform::x11
