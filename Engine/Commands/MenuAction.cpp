// The single-member case-object form of menu actions.
#include "Engine/Commands/MenuAction.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, MenuAction& out) {
    const auto found = reader.readCase("MenuAction", {"capability", "command"});
    std::string text = found.payload.string("_0");
    out = found.index == 0 ? MenuAction::capability(std::move(text))
                           : MenuAction::command(std::move(text));
}

} // namespace vorlane
