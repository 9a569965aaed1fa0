// Which parts of this machine's configuration the user checked, for saving or loading a shared
// file. Only ids of its own parts can be checked; every way of making one keeps that so.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

class SharedConfigPartSelection {
public:
    // A selection over `parts` with the given ids checked; ids that name no part are dropped.
    SharedConfigPartSelection(std::vector<SharedConfigPart> parts,
                              std::set<std::string> checkedIDs);

    // Every part checked.
    static SharedConfigPartSelection everything(std::vector<SharedConfigPart> parts);

    const std::vector<SharedConfigPart>& parts() const { return parts_; }
    const std::set<std::string>& checkedIDs() const { return checkedIDs_; }

    // New selections over the same parts; the receiver is unchanged.
    SharedConfigPartSelection selectingAll() const;
    SharedConfigPartSelection deselectingAll() const;
    // The id checked (true) or unchecked (false); an id that names no part changes nothing.
    SharedConfigPartSelection checking(const std::string& id, bool checked) const;

    bool isEmpty() const { return checkedIDs_.empty(); }
    // Every part checked: a selection without parts is complete.
    bool isComplete() const { return checkedIDs_.size() == parts_.size(); }
    // The checked parts, in part order.
    std::vector<SharedConfigPart> checkedParts() const;
    // What a file written from this selection declares: nothing when it is complete (the file is
    // whole), otherwise each checked part with its id and, as the author's title, its title.
    std::optional<std::vector<PresetCarriedPart>> declaration() const;

    bool operator==(const SharedConfigPartSelection&) const = default;

private:
    std::vector<SharedConfigPart> parts_;
    std::set<std::string> checkedIDs_;
};

} // namespace vorlane
