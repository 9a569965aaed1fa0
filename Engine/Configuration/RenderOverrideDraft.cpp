// Turning a look override into an editable draft and back.
#include "Engine/Configuration/RenderOverrideDraft.h"

#include "Platform/Text/UnicodeText.h"

namespace vorlane {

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
    if (auto name = platform::trimmingWhitespace(symbolName); !name.empty()) {
        result.image = ImageRef::systemSymbol(std::move(name));
    }
    if (auto text = platform::trimmingWhitespace(label); !text.empty()) {
        result.label = std::move(text);
    }
    result.tint = tint;
    result.foreground = foreground;
    result.background = background;
    return result;
}

} // namespace vorlane
