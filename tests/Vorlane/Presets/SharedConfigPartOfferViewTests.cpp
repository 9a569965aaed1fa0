// The part offer: its boxes follow and change the selection, its fields the words, and only an
// edit of the name is told to whoever follows the name.
#include "Vorlane/Presets/SharedConfigPartOfferView.h"

#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::part;

// Types at the end of the text already there. Each character goes as its own key press, so a field
// holding "Trip" that is given "s!" passes through "Trips" on the way to "Trips!". sendEvent
// delivers straight to the field before it returns, so no focus or running event loop is needed.
void typeInto(QLineEdit& field, const std::string& text) {
    field.end(false);
    for (const char c : text) {
        // QLineEdit inserts the text the event carries, so the key code can stay 0. fromLatin1
        // turns one byte into one character, so the text must keep to Latin-1.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar::fromLatin1(c)));
        QCoreApplication::sendEvent(&field, &press);
    }
}

class SharedConfigPartOfferViewTest : public test_support::GuiTestSuite {
protected:
    // Only "b" has a parent title, which covers the joined form "Looks > Colours" beside the plain
    // titles. Each call builds a new list, so a test can compare the view's parts with an
    // untouched one.
    static std::vector<SharedConfigPart> threeParts() {
        auto sub = part("b", {}, "Colours");
        sub.parentTitle = "Looks";
        return {part("a", {}, "Sizes"), sub, part("c", {}, "Sounds")};
    }
    std::unique_ptr<SharedConfigPartOfferView> make(std::set<std::string> checked,
                                                    std::set<std::string> empty = {}) {
        auto view = SharedConfigPartOfferView::make(
            SharedConfigAuthorWords("Trip", "Ann", ""),
            SharedConfigPartSelection(threeParts(), std::move(checked)), std::move(empty));
        // Set after construction, so names holds only what is told from here on.
        view->onNameChange = [this](const std::string& name) { names.push_back(name); };
        return view;
    }
    // Goes by the selection's own order, so the states line up with "a", "b", "c". Each offered
    // part must have a box, since the result of box() is used directly.
    static std::vector<bool> boxStates(const SharedConfigPartOfferView& view) {
        std::vector<bool> states;
        for (const auto& offered : view.selection().parts()) {
            states.push_back(view.box(offered.id)->isChecked());
        }
        return states;
    }
    std::vector<std::string> names;
};

TEST_F(SharedConfigPartOfferViewTest, BoxesStartAsTheSelectionSaysAndEmptyPartsSaySo) {
    // "b" is empty and unchecked while "c" is empty and checked, so the two together show that
    // emptiness changes the title but not the box.
    const auto view = make({"a", "c"}, {"b", "c"});
    EXPECT_EQ(view->partBoxTitles(),
              (std::vector<std::string>{"Sizes", "Looks > Colours (nothing set)",
                                        "Sounds (nothing set)"}));
    EXPECT_EQ(boxStates(*view), (std::vector<bool>{true, false, true}))
        << "an empty part starts checked or not only as the selection says";
    EXPECT_EQ(view->fieldTexts(), (std::array<std::string, 3>{"Trip", "Ann", ""}));
}

TEST_F(SharedConfigPartOfferViewTest, AClickChangesOnlyItsPartAndTheButtonsChangeAll) {
    const auto view = make({"a"}, {"c"});
    view->box("b")->click();
    EXPECT_EQ(view->selection().checkedIDs(), (std::set<std::string>{"a", "b"}));
    // "b" must stay checked here: a click toggles its own part and does not work as an exclusive
    // choice.
    view->box("a")->click();
    EXPECT_EQ(view->selection().checkedIDs(), (std::set<std::string>{"b"}));
    EXPECT_EQ(boxStates(*view), (std::vector<bool>{false, true, false}));

    view->deselectAllButton().click();
    EXPECT_TRUE(view->selection().isEmpty());
    EXPECT_EQ(boxStates(*view), (std::vector<bool>{false, false, false}));
    view->selectAllButton().click();
    EXPECT_TRUE(view->selection().isComplete()) << "empty parts are checked like any other";
    EXPECT_EQ(boxStates(*view), (std::vector<bool>{true, true, true}));
    // Clicks and buttons move only the checks; the parts keep their titles and order.
    EXPECT_EQ(view->selection().parts(), threeParts());
}

TEST_F(SharedConfigPartOfferViewTest, NameEditsAreToldOncePerChangeWithTheWholeText) {
    const auto view = make({});
    typeInto(view->authorField(), "e");
    typeInto(view->descriptionField(), "Hi");
    EXPECT_TRUE(names.empty()) << "the author and the description are no name";
    typeInto(view->nameField(), "s!");
    EXPECT_EQ(names, (std::vector<std::string>{"Trips", "Trips!"}));
    EXPECT_EQ(view->words(), (SharedConfigAuthorWords{"Trips!", "Anne", "Hi"}));

    // A change from elsewhere, or from another field, updates the words and tells nothing.
    view->nameField().setText(QStringLiteral("Other"));
    // Naming the author field still brings in the new name, so the words are read from the fields
    // as a whole and not just from the one that changed.
    view->textDidChange(&view->authorField());
    view->textDidChange(nullptr);
    EXPECT_EQ(view->words().name, "Other");
    EXPECT_EQ(names.size(), 2u);
}

TEST_F(SharedConfigPartOfferViewTest, FillingTheFieldsTellsTheNameOnceWhateverChanged) {
    const auto view = make({});
    // The name is "Trip" before and after and only the other two fields change, yet it is told,
    // and told once rather than once per field.
    view->fill({"Trip", "Bo", "New words"});
    EXPECT_EQ(view->words(), (SharedConfigAuthorWords{"Trip", "Bo", "New words"}));
    EXPECT_EQ(view->fieldTexts(), (std::array<std::string, 3>{"Trip", "Bo", "New words"}));
    EXPECT_EQ(names, std::vector<std::string>{"Trip"});
    view->fill({});
    EXPECT_EQ(view->words(), SharedConfigAuthorWords{}) << "empty fields give empty words";
    EXPECT_EQ(names, (std::vector<std::string>{"Trip", ""}));
}

TEST_F(SharedConfigPartOfferViewTest, WithoutPartsTheListIsEmptyAndTheRestStillWorks) {
    // Built without the fixture's make, so onNameChange is not set: typing a name below must also
    // work when nobody follows it.
    auto view = SharedConfigPartOfferView::make({}, SharedConfigPartSelection({}, {}), {});
    EXPECT_TRUE(view->partBoxTitles().empty());
    view->selectAllButton().click();
    view->deselectAllButton().click();
    EXPECT_TRUE(view->selection().parts().empty());
    typeInto(view->nameField(), "X");
    EXPECT_EQ(view->words().name, "X");
}

TEST_F(SharedConfigPartOfferViewTest, KeepsItsFixedFrameFieldsAndList) {
    const auto view = make({});
    EXPECT_EQ(view->view().size(), QSize(460, 472));
    for (auto* field : {&view->nameField(), &view->authorField(), &view->descriptionField()}) {
        EXPECT_EQ(field->width(), 336);
    }
    EXPECT_EQ(view->partList().size(), QSize(428, 220));
}

} // namespace
} // namespace vorlane
