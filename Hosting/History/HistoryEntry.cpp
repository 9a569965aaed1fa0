// The index's entry record and its JSON form.
#include "Hosting/History/HistoryEntry.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Json/JsonWriter.h"
#include "Platform/Json/RawTextTable.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace vorlane {

namespace {

const platform::RawTextTable<HistoryEntryKind>& kindTable() {
    static const platform::RawTextTable<HistoryEntryKind> instance(
        "HistoryEntryKind",
        {{HistoryEntryKind::automatic, "automatic"}, {HistoryEntryKind::imported, "imported"}});
    return instance;
}

} // namespace

const std::string& toString(HistoryEntryKind value) {
    return kindTable().toString(value);
}

std::optional<HistoryEntryKind> parseHistoryEntryKind(std::string_view text) {
    return kindTable().parse(text);
}

nlohmann::json toJson(HistoryEntryKind value) {
    return kindTable().toJson(value);
}

void fromJson(const platform::JsonReader& reader, HistoryEntryKind& out) {
    out = kindTable().read(reader);
}

nlohmann::json toJson(const HistoryEntry& value) {
    nlohmann::json parts = nlohmann::json::array();
    for (const auto& part : value.appliedParts) {
        parts.push_back(toJson(part));
    }
    nlohmann::json object = {
        {"appliedParts", std::move(parts)},
        {"diffSummary", value.diffSummary},
        {"filename", value.filename},
        {"formatVersion", value.formatVersion},
        {"id", value.id},
        {"kind", toJson(value.kind)},
        {"timestamp",
         platform::finiteMember(value.timestamp.secondsSinceReferenceDate, "timestamp")},
    };
    if (value.writtenByBuild) {
        object["writtenByBuild"] = *value.writtenByBuild;
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, HistoryEntry& out) {
    HistoryEntry entry;
    if (auto parts = reader.optionalArray("appliedParts")) {
        for (const auto& part : *parts) {
            entry.appliedParts.push_back(decodeJson<PresetCarriedPart>(part));
        }
    }
    for (const auto& label : reader.array("diffSummary")) {
        entry.diffSummary.push_back(label.asString());
    }
    entry.filename = reader.string("filename");
    entry.formatVersion = reader.int64("formatVersion");
    const auto id = reader.member("id");
    entry.id = id.asString();
    if (!platform::isUuidString(entry.id)) {
        throw id.dataCorruptedError("Attempted to decode UUID from invalid UUID string.");
    }
    for (char& c : entry.id) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    entry.kind = decodeMember<HistoryEntryKind>(reader, "kind");
    entry.timestamp.secondsSinceReferenceDate = reader.number("timestamp");
    entry.writtenByBuild = reader.optionalString("writtenByBuild");
    out = std::move(entry);
}

} // namespace vorlane
