// The JSON writers of the commands records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Commands/MenuAction.h"
#include "Engine/Commands/MenuEntry.h"
#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

template <class... Fs> struct Overloaded : Fs... { using Fs::operator()...; };

template <class... Fs> Overloaded(Fs...) -> Overloaded<Fs...>;

} // namespace

// namespace

nlohmann::json toJson(const MenuAction& value) {
    return value.visit(Overloaded{
        [](const MenuAction::Capability& c) { return platform::caseObject0("capability", c.key); },
        [](const MenuAction::Command& c) { return platform::caseObject0("command", c.commandID); },
    });
}

nlohmann::json toJson(const MenuEntry& value) {
    return nlohmann::json{{"title", value.title},
                          {"action", toJson(value.action)},
                          {"section", toJson(value.section)},
                          {"order", value.order},
                          {"precededBySeparator", value.precededBySeparator}};
}

} // namespace vorlane
