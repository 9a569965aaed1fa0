// The save panel's accessory when a shared file is saved: the file's name, author and
// description in three fields, and one checkbox per part of the configuration it may carry, with
// Select All and Deselect All. `words` follows the fields on every edit, `selection` the boxes
// and buttons; the save panel reads both once the user confirms. An edit of the name is told to
// `onNameChange`, so the panel keeps its proposed file name in step.
//
// The layout is built once, when the view is made. The view owns its widget; a panel that shows
// the widget gives it back unparented, and a control's action that fires once the view is gone
// does nothing.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigAuthorWords.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <array>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QObject;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vorlane {

class SharedConfigPartOfferView final {
public:
    static constexpr int viewWidth = 460;
    static constexpr int viewHeight = 472;
    static constexpr int outerInset = 16;
    static constexpr int outerSpacing = 8;
    static constexpr int fieldRowSpacing = 6;
    static constexpr int labelWidth = 84;
    static constexpr int fieldWidth = 336;
    static constexpr int listHeight = 220;
    // The list is this much narrower than the outer stack.
    static constexpr int listInsetFromOuter = 32;
    static constexpr int listSpacing = 4;
    static constexpr int listInset = 4;

    // Main thread. The fields are filled from `words`, the boxes from `selection`; a part whose
    // id is in `emptyPartIDs` says so in its title and starts as the selection says.
    static std::unique_ptr<SharedConfigPartOfferView> make(SharedConfigAuthorWords words,
                                                           SharedConfigPartSelection selection,
                                                           std::set<std::string> emptyPartIDs);
    ~SharedConfigPartOfferView();
    SharedConfigPartOfferView(const SharedConfigPartOfferView&) = delete;
    SharedConfigPartOfferView& operator=(const SharedConfigPartOfferView&) = delete;

    QWidget& view() const;

    const SharedConfigPartSelection& selection() const { return selection_; }
    const SharedConfigAuthorWords& words() const { return words_; }
    const std::set<std::string>& emptyPartIDs() const { return emptyPartIDs_; }
    // Called with the name field's whole text after each edit of that field.
    std::function<void(const std::string& name)> onNameChange;

    // The three fields' texts: name, author, description.
    std::array<std::string, 3> fieldTexts() const;
    // Sets the three fields, then takes the change as an edit of the name field: `words` follows
    // and `onNameChange` is called once.
    void fill(const SharedConfigAuthorWords& words);
    // The checkboxes' titles in the order of the selection's parts, parts without a box skipped.
    std::vector<std::string> partBoxTitles() const;

    // The controls, for whoever drives the view as a user would.
    QLineEdit& nameField() const;
    QLineEdit& authorField() const;
    QLineEdit& descriptionField() const;
    QPushButton& selectAllButton() const;
    QPushButton& deselectAllButton() const;
    QScrollArea& partList() const;
    // The part's checkbox, or nullptr.
    QCheckBox* box(const std::string& partID) const;

    // An edit of one of the fields (or of anything else, `sender`): `words` is read back from all
    // three, and only an edit of the name field is told to `onNameChange`.
    void textDidChange(const QObject* sender);

private:
    struct Parts;

    SharedConfigPartOfferView(SharedConfigAuthorWords words, SharedConfigPartSelection selection,
                              std::set<std::string> emptyPartIDs);
    void build();
    void buildNamingFields(QVBoxLayout& outer);
    void buildOfferButtons(QVBoxLayout& outer);
    void buildPartList(QVBoxLayout& outer);
    void replaceSelection(SharedConfigPartSelection selection);

    SharedConfigPartSelection selection_;
    SharedConfigAuthorWords words_;
    std::set<std::string> emptyPartIDs_;
    std::unique_ptr<Parts> parts_;
};

} // namespace vorlane
