// What damage means for the configuration file and for the retained versions, and the launch's
// one assessment of every stored file (these two and the bar-state file) through the ledger.
#pragma once

#include "Engine/Configuration/PresetRefusal.h"
#include "Hosting/Stores/StoreDamage.h"
#include "Hosting/Stores/StoreDamageLedger.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class DamagedStoreDeclarations final {
public:
    DamagedStoreDeclarations() = delete;

    static constexpr std::string_view configStoreKey = "bar-config";
    static constexpr std::string_view historyStoreKey = "bar-history";

    static constexpr std::string_view configSubject = "Bar settings";
    static constexpr std::string_view configConsequence =
        "Vorlane renamed the file and is saving your settings to a new one.";
    static constexpr std::string_view historyConsequence =
        "Vorlane renamed the file. Every other retained version still works.";
    static constexpr std::string_view remedy =
        "The renamed file is yours. Open it if you want to look at it, or throw it away.";
    static constexpr std::string_view shapeRefusal =
        "The file is not in a shape this build of Vorlane can read.";
    static constexpr std::string_view versionSubjectPrefix = "The version from ";

    // The sentence that says why a configuration file was refused.
    static std::string refusalText(const PresetRefusal& refusal);

    // The configuration file at `url`: refused unless the full preset import against the
    // built-in palette accepts it. One of a newer format version is the newer build's: it is
    // held in place, never moved aside.
    static StoreDamageDeclaration configDeclaration(const std::filesystem::path& url);

    // The retained versions listed by the index in `historyFolder` (the history store's folder
    // when absent): every version of a format this build reads, each checked for the shape the
    // history's own readers accept. A missing or undecodable index lists nothing. Its file list
    // is asked on the main thread.
    static StoreDamageDeclaration
    historyDeclaration(std::optional<std::filesystem::path> historyFolder = std::nullopt);

    // The configuration file's at ConfigStore::url(), the bar-state file's at
    // BarStateStore::url(), the retained versions', in that order.
    static std::vector<StoreDamageDeclaration> all();

    // Hands the ledger each of all() in order, once per launch before any store is read.
    static void assessAndRecordAll(StoreDamageLedger& ledger);
};

} // namespace vorlane
