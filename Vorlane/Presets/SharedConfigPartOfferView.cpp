/*
 * Builds a Qt form of three text fields and a list of checkboxes, and keeps the words and the
 * selection in step with what the user does to it. make() constructs the object, then build()
 * stacks the naming fields, the offer buttons and the part list from top to bottom. Edits and
 * clicks flow from widget signals into the members words_ and selection_; the two select buttons
 * go the other way as well, writing the new selection back to the boxes. The signal handlers
 * capture the view itself, so the widget tree must end no later than the view, which the
 * destructor sees to.
 */
#include "Vorlane/Presets/SharedConfigPartOfferView.h"

#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <map>
#include <utility>

namespace vorlane {

namespace {

// The length is passed along because a string_view need not end in a null character; the bytes are
// read as UTF-8.
QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Starts from a copy of the application's font, so the family follows the desktop while size, in
// points, and weight are set here.
QFont systemFont(double size, bool bold) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

// The label starts without a parent; adding it to a layout that belongs to a widget is what gives
// it an owner.
QLabel* makeTitle(std::string_view text, const char* name) {
    auto* label = new QLabel(qText(text));
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(systemFont(platform::Fonts::kSystemFontSize, true));
    return label;
}

QLabel* makeCaption(std::string_view text, const char* name) {
    auto* label = new QLabel(qText(text));
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(systemFont(platform::Fonts::kSmallSystemFontSize, false));
    // A caption wider than the view in this desktop's font goes on to a second line rather than
    // being cut.
    label->setWordWrap(true);
    // The room between the outer margins: 460 - 2 * 16 = 428. Word wrap needs a settled width to
    // work out how many lines the caption takes.
    label->setFixedWidth(SharedConfigPartOfferView::viewWidth -
                         2 * SharedConfigPartOfferView::outerInset);
    // Borrows the placeholder colour from the label's own palette, so the caption is toned down
    // with the desktop's colours and no fixed colour is written here.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    label->setPalette(palette);
    return label;
}

QPushButton* makeButton(std::string_view title, const char* name) {
    auto* button = new QPushButton(qText(title));
    button->setObjectName(QString::fromLatin1(name));
    // In a QDialog push buttons are auto-default unless told otherwise, so Return pressed in a
    // text field could click Select All or Deselect All.
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Each QPointer turns null when Qt deletes its widget, which is how the view notices a widget tree
// that ended before it. The boxes are keyed by part id, so ids are expected to be unique within a
// selection.
struct SharedConfigPartOfferView::Parts {
    QPointer<QWidget> root;
    QPointer<QLineEdit> nameField;
    QPointer<QLineEdit> authorField;
    QPointer<QLineEdit> descriptionField;
    QPointer<QPushButton> selectAll;
    QPointer<QPushButton> deselectAll;
    QPointer<QScrollArea> list;
    std::map<std::string, QPointer<QCheckBox>> boxes;
};

std::unique_ptr<SharedConfigPartOfferView>
SharedConfigPartOfferView::make(SharedConfigAuthorWords words, SharedConfigPartSelection selection,
                                std::set<std::string> emptyPartIDs) {
    platform::assertMainThread("SharedConfigPartOfferView::make");
    // The constructor is private, which std::make_unique cannot reach, hence the plain new handed
    // straight to a unique_ptr.
    std::unique_ptr<SharedConfigPartOfferView> view(new SharedConfigPartOfferView(
        std::move(words), std::move(selection), std::move(emptyPartIDs)));
    view->build();
    return view;
}

// Leaves the view without widgets: parts_ is allocated but its pointers are null until build() has
// run, so the reference accessors must not be used before that.
SharedConfigPartOfferView::SharedConfigPartOfferView(SharedConfigAuthorWords words,
                                                     SharedConfigPartSelection selection,
                                                     std::set<std::string> emptyPartIDs)
    : selection_(std::move(selection)), words_(std::move(words)),
      emptyPartIDs_(std::move(emptyPartIDs)), parts_(std::make_unique<Parts>()) {}

SharedConfigPartOfferView::~SharedConfigPartOfferView() {
    // The controls, and the targets that reach this view, end with the widget.
    delete parts_->root.data();
}

void SharedConfigPartOfferView::build() {
    auto* root = new QWidget;
    // Created without a parent and recorded at once, so that the destructor can find it.
    parts_->root = root;
    root->setObjectName(QStringLiteral("preset.offer"));

    // A layout installed on root makes root the parent of the widgets added to it, including those
    // in nested layouts, so deleting root deletes them all.
    auto* outer = new QVBoxLayout(root);
    outer->setContentsMargins(outerInset, outerInset, outerInset, outerInset);
    outer->setSpacing(outerSpacing);
    buildNamingFields(*outer);
    buildOfferButtons(*outer);
    buildPartList(*outer);
    root->setFixedSize(viewWidth, viewHeight);
}

// The name, author and description the shared file carries, under their title and caption.
void SharedConfigPartOfferView::buildNamingFields(QVBoxLayout& outer) {
    outer.addWidget(makeTitle(SharedConfigText::namingTitle, "preset.offer.namingTitle"), 0,
                    Qt::AlignLeft);
    outer.addWidget(makeCaption(SharedConfigText::namingCaption, "preset.offer.namingCaption"), 0,
                    Qt::AlignLeft);

    auto* fieldRows = new QVBoxLayout;
    fieldRows->setSpacing(fieldRowSpacing);
    // Captures by reference because it is used only while this method runs. The handler connected
    // inside outlives the call, so it captures the view pointer and the field pointer by value.
    const auto addRow = [&](std::string_view label, const std::string& word, const char* name) {
        auto* row = new QHBoxLayout;
        row->setSpacing(outerSpacing);
        auto* title = new QLabel(qText(label));
        // Label, gap and field take 84 + 8 + 336 = 428, exactly the width between the outer
        // margins.
        title->setFixedWidth(labelWidth);
        title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* field = new QLineEdit;
        field->setObjectName(QString::fromLatin1(name));
        field->setFixedWidth(fieldWidth);
        field->setText(QString::fromStdString(word));
        // setText leaves the cursor at the end, which would scroll a long text to its tail; moving
        // it back shows the beginning.
        field->setCursorPosition(0);
        row->addWidget(title, 0, Qt::AlignVCenter);
        row->addWidget(field, 0, Qt::AlignVCenter);
        row->addStretch(1);
        fieldRows->addLayout(row);
        // Only the user's edits count: filling the fields here or in fill() is no edit.
        QObject::connect(field, &QLineEdit::textEdited, field,
                         [this, field] { textDidChange(field); });
        return field;
    };
    parts_->nameField = addRow(SharedConfigText::nameFieldLabel, words_.name, "preset.offer.name");
    parts_->authorField =
        addRow(SharedConfigText::authorFieldLabel, words_.author, "preset.offer.author");
    parts_->descriptionField = addRow(SharedConfigText::descriptionFieldLabel, words_.description,
                                      "preset.offer.description");
    outer.addLayout(fieldRows);
}

// The offer's title and caption, and the buttons that check or clear every part.
void SharedConfigPartOfferView::buildOfferButtons(QVBoxLayout& outer) {
    outer.addWidget(makeTitle(SharedConfigText::offerTitle, "preset.offer.offerTitle"), 0,
                    Qt::AlignLeft);
    outer.addWidget(makeCaption(SharedConfigText::offerCaption, "preset.offer.offerCaption"), 0,
                    Qt::AlignLeft);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(outerSpacing);
    parts_->selectAll = makeButton(SharedConfigText::selectAllTitle, "preset.offer.selectAll");
    parts_->deselectAll =
        makeButton(SharedConfigText::deselectAllTitle, "preset.offer.deselectAll");
    // The targets end with their buttons, which end with this view's widget.
    auto& selectAllTarget = attachActionTarget(*parts_->selectAll, [this] {
        // Takes the parts from selection_ at the moment of the click, so the set of parts stays
        // the same and just the checks change.
        replaceSelection(SharedConfigPartSelection::everything(selection_.parts()));
    });
    // Capturing a reference by reference binds to the target object, not to the local name, so the
    // handler stays valid after this method returns. Naming the button as context as well drops
    // the connection when the button goes.
    QObject::connect(parts_->selectAll, &QPushButton::clicked, parts_->selectAll,
                     [&selectAllTarget] { selectAllTarget.fire(); });
    auto& deselectAllTarget = attachActionTarget(
        *parts_->deselectAll, [this] { replaceSelection(selection_.deselectingAll()); });
    QObject::connect(parts_->deselectAll, &QPushButton::clicked, parts_->deselectAll,
                     [&deselectAllTarget] { deselectAllTarget.fire(); });
    buttons->addWidget(parts_->selectAll);
    buttons->addWidget(parts_->deselectAll);
    buttons->addStretch(1);
    outer.addLayout(buttons);
}

// A check box per part, in a scroll area of its own.
void SharedConfigPartOfferView::buildPartList(QVBoxLayout& outer) {
    auto* document = new QWidget;
    document->setObjectName(QStringLiteral("preset.offer.parts"));
    document->setAutoFillBackground(false);
    auto* stack = new QVBoxLayout(document);
    stack->setContentsMargins(listInset, listInset, listInset, listInset);
    stack->setSpacing(listSpacing);
    // The boxes appear in the order of the selection's parts, the same order that partBoxTitles()
    // reports.
    for (const auto& part : selection_.parts()) {
        std::string title = SharedConfigText::partTitle(part.title, part.parentTitle);
        // The note alters the title alone; whether the box starts checked is still decided by the
        // selection.
        if (emptyPartIDs_.count(part.id)) {
            title += " (" + std::string(SharedConfigText::carriesNothingNote) + ")";
        }
        auto* box = new QCheckBox(QString::fromStdString(title));
        box->setObjectName(QStringLiteral("preset.offer.part"));
        box->setChecked(selection_.checkedIDs().count(part.id) > 0);
        parts_->boxes[part.id] = box;
        const QPointer<QCheckBox> weakBox(box);
        // The id is copied into the closure because part refers to an element of the selection
        // being looped over, and selection_ is replaced on later clicks.
        auto& target = attachActionTarget(*box, [this, weakBox, id = part.id] {
            if (weakBox) {
                // A checkbox has already toggled when clicked is emitted, so isChecked() gives the
                // new state. A new selection is derived and assigned over the old one.
                selection_ = selection_.checking(id, weakBox->isChecked());
            }
        });
        // Uses clicked and not toggled: setChecked() emits the second but not the first, so
        // replaceSelection() can update the boxes without setting off their actions.
        QObject::connect(box, &QCheckBox::clicked, box, [&target] { target.fire(); });
        stack->addWidget(box, 0, Qt::AlignLeft);
    }
    // A short list sits at the top of its scroll area.
    stack->addStretch(1);

    auto* list = new QScrollArea;
    parts_->list = list;
    list->setObjectName(QStringLiteral("preset.offer.list"));
    list->setFrameShape(QFrame::NoFrame);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lets the document follow the viewport's width and grow to the height its boxes need, which
    // is what gives the vertical bar something to scroll.
    list->setWidgetResizable(true);
    list->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    list->viewport()->setAutoFillBackground(false);
    // The scroll area takes ownership of the document here. Qt asks for the document's layout to
    // be in place before this call.
    list->setWidget(document);
    // 460 - 32 = 428 wide, lining up with the captions and the field rows.
    list->setFixedSize(viewWidth - listInsetFromOuter, listHeight);
    outer.addWidget(list, 0, Qt::AlignLeft);
    outer.addStretch(1);
}

// Takes the selection by value, so a caller may derive it from selection_ itself: the new value is
// complete before the old one is overwritten. Every box that still exists is then set from the new
// value, whether it changed or not.
void SharedConfigPartOfferView::replaceSelection(SharedConfigPartSelection selection) {
    selection_ = std::move(selection);
    for (const auto& [id, box] : parts_->boxes) {
        if (box) {
            box->setChecked(selection_.checkedIDs().count(id) > 0);
        }
    }
}

// Rebuilds the words from all three fields whichever one changed; a field that Qt has ended counts
// as empty text.
void SharedConfigPartOfferView::textDidChange(const QObject* sender) {
    platform::assertMainThread("SharedConfigPartOfferView.textDidChange");
    const auto text = [](const QPointer<QLineEdit>& field) {
        return field ? field->text().toStdString() : std::string();
    };
    words_ = SharedConfigAuthorWords(text(parts_->nameField), text(parts_->authorField),
                                     text(parts_->descriptionField));
    // words_ is already updated when the callback runs, so a callback that reads words() sees the
    // new name. The null check on sender matters when the name field is gone: both pointers would
    // then be null and compare equal.
    if (sender != nullptr && sender == parts_->nameField.data() && onNameChange) {
        onNameChange(words_.name);
    }
}

// Reads the fields directly, not words_, so it needs all three widgets to be alive.
std::array<std::string, 3> SharedConfigPartOfferView::fieldTexts() const {
    return {nameField().text().toStdString(), authorField().text().toStdString(),
            descriptionField().text().toStdString()};
}

// setText() does not emit textEdited, so the change is reported by hand, once, after all three
// fields are set; reporting earlier would mix new and old words. Passing this view's own words()
// works too, since words_ is not replaced until its texts have been copied into the fields.
void SharedConfigPartOfferView::fill(const SharedConfigAuthorWords& words) {
    nameField().setText(QString::fromStdString(words.name));
    authorField().setText(QString::fromStdString(words.author));
    descriptionField().setText(QString::fromStdString(words.description));
    textDidChange(parts_->nameField.data());
}

std::vector<std::string> SharedConfigPartOfferView::partBoxTitles() const {
    std::vector<std::string> titles;
    for (const auto& part : selection_.parts()) {
        if (auto* found = box(part.id)) {
            titles.push_back(found->text().toStdString());
        }
    }
    return titles;
}

// This accessor and the ones below that return references follow the QPointer without a test, so
// callers must know that the widget still exists. box() is the exception and reports a missing
// widget as null.
QWidget& SharedConfigPartOfferView::view() const {
    return *parts_->root;
}
QLineEdit& SharedConfigPartOfferView::nameField() const {
    return *parts_->nameField;
}
QLineEdit& SharedConfigPartOfferView::authorField() const {
    return *parts_->authorField;
}
QLineEdit& SharedConfigPartOfferView::descriptionField() const {
    return *parts_->descriptionField;
}
QPushButton& SharedConfigPartOfferView::selectAllButton() const {
    return *parts_->selectAll;
}
QPushButton& SharedConfigPartOfferView::deselectAllButton() const {
    return *parts_->deselectAll;
}
QScrollArea& SharedConfigPartOfferView::partList() const {
    return *parts_->list;
}

// Null has two causes: an id with no entry in the map, or an entry whose checkbox Qt has already
// deleted.
QCheckBox* SharedConfigPartOfferView::box(const std::string& partID) const {
    const auto found = parts_->boxes.find(partID);
    return found == parts_->boxes.end() ? nullptr : found->second.data();
}

} // namespace vorlane
