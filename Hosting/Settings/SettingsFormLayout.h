// How a declared settings page lays out in the settings window's two-column form: the flat list
// of form items (section headers, labelled rows, rows in the control column alone, matrices and
// captions), the rows hidden by their visibility conditions, the texts the label column must fit,
// and the declared default of a key, which conditions fall back on when nothing is stored.
#pragma once

#include "Engine/Configuration/SettingsPage.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

class SettingsFormItem {
public:
    struct SectionHeader {
        std::string title;
        bool operator==(const SectionHeader&) const = default;
    };
    // The label goes in the label column, the control in the control column.
    struct LabeledRow {
        std::string label;
        SettingsRow row;
        bool operator==(const LabeledRow&) const = default;
    };
    // Drawn in the control column with nothing in the label column.
    struct ControlColumnRow {
        SettingsRow row;
        bool operator==(const ControlColumnRow&) const = default;
    };
    struct MatrixRow {
        SettingsMatrix matrix;
        bool operator==(const MatrixRow&) const = default;
    };
    // The caption of the row just before it.
    struct Caption {
        std::string text;
        bool operator==(const Caption&) const = default;
    };

    using Case = std::variant<SectionHeader, LabeledRow, ControlColumnRow, MatrixRow, Caption>;

    static SettingsFormItem sectionHeader(std::string title) {
        return SettingsFormItem(SectionHeader{std::move(title)});
    }
    static SettingsFormItem labeledRow(std::string label, SettingsRow row) {
        return SettingsFormItem(LabeledRow{std::move(label), std::move(row)});
    }
    static SettingsFormItem controlColumnRow(SettingsRow row) {
        return SettingsFormItem(ControlColumnRow{std::move(row)});
    }
    static SettingsFormItem matrixRow(SettingsMatrix matrix) {
        return SettingsFormItem(MatrixRow{std::move(matrix)});
    }
    static SettingsFormItem caption(std::string text) {
        return SettingsFormItem(Caption{std::move(text)});
    }

    const Case& value() const { return case_; }
    template <class C> bool is() const { return std::holds_alternative<C>(case_); }
    template <class C> const C* as() const { return std::get_if<C>(&case_); }
    template <class Visitor> decltype(auto) visit(Visitor&& visitor) const {
        return std::visit(std::forward<Visitor>(visitor), case_);
    }

    bool operator==(const SettingsFormItem&) const = default;

private:
    explicit SettingsFormItem(Case value) : case_(std::move(value)) {}

    Case case_;
};

namespace SettingsFormLayout {

inline constexpr std::string_view labelColumnSuffix = ":";

// A key's current value as text, in the forms declared defaults take ("true"/"false", an option
// or stop value); nullopt when nothing is stored. The caller decides whose settings it reads.
using ValueForKey = std::function<std::optional<std::string>(const std::string& key)>;

// The items of the page's top-level sections (subpages are pages of their own), every row shown.
// Per row: a toggle, a list and a custom view carrying its own label go in the control column;
// pickers, text fields, both sliders, colours and other custom views are labelled rows; a matrix
// is a matrix row. A row's caption follows it, except a list's (the list shows its own). A
// section that yields no item emits nothing, not even its header; an empty title still heads a
// section that yields items.
std::vector<SettingsFormItem> items(const SettingsPage& page);
// The same without the rows whose condition does not hold (nor their captions), each key
// reading `valueForKey` and, when that has nothing, its declared default in the page.
std::vector<SettingsFormItem> items(const SettingsPage& page, const ValueForKey& valueForKey);
// The same with defaults taken from `defaultsPage`: a subpage's rows may be gated by keys that
// another part of its extension's page declares.
std::vector<SettingsFormItem> items(const SettingsPage& page, const SettingsPage& defaultsPage,
                                    const ValueForKey& valueForKey);

// The default of the first row, over the page's own sections and then every subpage's, whose
// declared default has this key (exact text); nullopt when none has.
std::optional<std::string> declaredDefault(const std::string& key, const SettingsPage& page);

// Whether the row shows: it has no condition, or the condition holds reading `valueForKey` and
// then the declared defaults of `defaultsPage`.
bool isShown(const SettingsRow& row, const SettingsPage& defaultsPage,
             const ValueForKey& valueForKey);

// The labels of the labelled rows, every row shown, without suffix.
std::vector<std::string> labelColumnLabels(const SettingsPage& page);
// What the label column must fit, every row shown, so it keeps its width as rows come and go:
// each labelled row's label with ":", and each matrix row's label as it is.
std::vector<std::string> labelColumnTexts(const SettingsPage& page);

} // namespace SettingsFormLayout

} // namespace vorlane
