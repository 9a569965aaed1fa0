// The single-member case-object form of menu actions.
#include "Engine/Commands/MenuAction.h"

#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };
template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

nlohmann::json toJson(const MenuAction& value) {
    return value.visit(Overloaded{
        [](const MenuAction::Capability& c) { return platform::caseObject0("capability", c.key); },
        [](const MenuAction::Command& c) { return platform::caseObject0("command", c.commandID); },
    });
}

void fromJson(const platform::JsonReader& reader, MenuAction& out) {
    const auto found = reader.readCase("MenuAction", {"capability", "command"});
    std::string text = found.payload.string("_0");
    out = found.index == 0 ? MenuAction::capability(std::move(text))
                           : MenuAction::command(std::move(text));
}

} // namespace vorlane
