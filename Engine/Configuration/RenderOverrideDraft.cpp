// Turning a look override into an editable draft and back.
#include "Engine/Configuration/RenderOverrideDraft.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <string_view>

namespace vorlane {

namespace {

// Unicode White_Space covers spaces of every width and every line and paragraph break. An
// ill-formed byte sequence is not white space and ends the trimming.
std::string trimmedOfWhiteSpace(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    std::int32_t begin = 0;
    while (begin < length) {
        std::int32_t next = begin;
        UChar32 scalar = 0;
        U8_NEXT(bytes, next, length, scalar);
        if (scalar < 0 || !u_isUWhiteSpace(scalar)) {
            break;
        }
        begin = next;
    }
    std::int32_t end = length;
    while (end > begin) {
        std::int32_t previous = end;
        UChar32 scalar = 0;
        U8_PREV(bytes, begin, previous, scalar);
        if (scalar < 0 || !u_isUWhiteSpace(scalar)) {
            break;
        }
        end = previous;
    }
    return std::string(
        text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

} // namespace

RenderOverrideDraft RenderOverrideDraft::editing(const std::optional<RenderOverride>& value) {
    RenderOverrideDraft draft;
    if (!value) {
        return draft;
    }
    if (value->image) {
        if (const auto* symbol = value->image->as<ImageRef::SystemSymbol>()) {
            draft.symbolName = symbol->name;
        }
    }
    draft.label = value->label.value_or(std::string());
    draft.tint = value->tint;
    draft.foreground = value->foreground;
    draft.background = value->background;
    return draft;
}

RenderOverride RenderOverrideDraft::makeOverride() const {
    RenderOverride result;
    if (auto name = trimmedOfWhiteSpace(symbolName); !name.empty()) {
        result.image = ImageRef::systemSymbol(std::move(name));
    }
    if (auto text = trimmedOfWhiteSpace(label); !text.empty()) {
        result.label = std::move(text);
    }
    result.tint = tint;
    result.foreground = foreground;
    result.background = background;
    return result;
}

} // namespace vorlane
