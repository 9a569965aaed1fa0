// The user's choice of configuration parts.
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <utility>

namespace vorlane {

namespace {

// Keeps a set of checked ids beside the list of parts and derives every other answer from the two.
// The constructor drops ids that name no part, and each changed selection is built through it from
// copies, so the checked ids stay a subset of the parts' ids.
std::set<std::string> idsOf(const std::vector<SharedConfigPart>& parts) {
    std::set<std::string> ids;
    for (const auto& part : parts) {
        ids.insert(part.id);
    }
    return ids;
}

} // namespace

SharedConfigPartSelection::SharedConfigPartSelection(std::vector<SharedConfigPart> parts,
                                                     std::set<std::string> checkedIDs)
    : parts_(std::move(parts)) {
    // Read from the member, because the parameter has already been moved from.
    const auto known = idsOf(parts_);
    for (auto& id : checkedIDs) {
        if (known.contains(id)) {
            checkedIDs_.insert(id);
        }
    }
}

SharedConfigPartSelection
SharedConfigPartSelection::everything(std::vector<SharedConfigPart> parts) {
    // The ids must be collected before the parts are moved into the constructor call.
    auto ids = idsOf(parts);
    return SharedConfigPartSelection(std::move(parts), std::move(ids));
}

SharedConfigPartSelection SharedConfigPartSelection::selectingAll() const {
    return SharedConfigPartSelection(parts_, idsOf(parts_));
}

SharedConfigPartSelection SharedConfigPartSelection::deselectingAll() const {
    return SharedConfigPartSelection(parts_, {});
}

SharedConfigPartSelection SharedConfigPartSelection::checking(const std::string& id,
                                                              bool checked) const {
    // An unknown id may enter this copy, as the constructor filters it out again: with parts a and
    // b and a checked, checking x still gives only a.
    auto ids = checkedIDs_;
    if (checked) {
        ids.insert(id);
    } else {
        ids.erase(id);
    }
    return SharedConfigPartSelection(parts_, std::move(ids));
}

std::vector<SharedConfigPart> SharedConfigPartSelection::checkedParts() const {
    std::vector<SharedConfigPart> checked;
    // Walking the parts, not the set, keeps part order: parts b, a, both checked, come back as b,
    // a, while the set would give a, b.
    for (const auto& part : parts_) {
        if (checkedIDs_.contains(part.id)) {
            checked.push_back(part);
        }
    }
    return checked;
}

std::optional<std::vector<PresetCarriedPart>> SharedConfigPartSelection::declaration() const {
    // No declaration differs from an empty one: parts with none checked give an empty list, while
    // a selection without parts compares 0 with 0 and gives nullopt.
    if (isComplete()) {
        return std::nullopt;
    }
    std::vector<PresetCarriedPart> declared;
    for (const auto& part : checkedParts()) {
        declared.push_back(PresetCarriedPart{part.id, part.title});
    }
    return declared;
}

} // namespace vorlane
