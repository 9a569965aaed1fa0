// The entries of two context menus of group items: an automatic group's windows, and the
// management menu of a user group. The input routing turns the entries into rows.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class GroupMenuEntry {
public:
    // Bring that window forward.
    struct ActivateWindow {
        std::string title;
        std::string identityToken;
        bool operator==(const ActivateWindow&) const = default;
    };
    // Take that member out of the user group.
    struct RemoveMember {
        std::string title;
        std::string identityToken;
        bool operator==(const RemoveMember&) const = default;
    };
    struct Separator {
        bool operator==(const Separator&) const = default;
    };
    struct Rename {
        bool operator==(const Rename&) const = default;
    };
    struct Ungroup {
        bool operator==(const Ungroup&) const = default;
    };
    using Case = std::variant<ActivateWindow, RemoveMember, Separator, Rename, Ungroup>;

    static GroupMenuEntry activateWindow(std::string title, std::string identityToken) {
        return GroupMenuEntry(ActivateWindow{std::move(title), std::move(identityToken)});
    }
    static GroupMenuEntry removeMember(std::string title, std::string identityToken) {
        return GroupMenuEntry(RemoveMember{std::move(title), std::move(identityToken)});
    }
    static GroupMenuEntry separator() { return GroupMenuEntry(Separator{}); }
    static GroupMenuEntry rename() { return GroupMenuEntry(Rename{}); }
    static GroupMenuEntry ungroup() { return GroupMenuEntry(Ungroup{}); }

    const Case& value() const { return case_; }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }

    bool operator==(const GroupMenuEntry&) const = default;

private:
    explicit GroupMenuEntry(Case value) : case_(std::move(value)) {}

    Case case_;
};

struct GroupContextMenu final {
    GroupContextMenu() = delete;

    // One item of a group menu: what it shows and whom it names.
    struct Member {
        std::string title;
        std::string identityToken;
    };

    // One entry per window, in order.
    static std::vector<GroupMenuEntry> entries(const std::vector<Member>& windows);
    // Rename, Ungroup, then, when there are members, a separator and one removal per member.
    static std::vector<GroupMenuEntry> managementEntries(const std::vector<Member>& members);
};

} // namespace vorlane
