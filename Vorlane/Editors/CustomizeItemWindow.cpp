/*
 * Runs a small window in which the name, icon and three optional colors of one bar item are
 * edited, and hands a complete draft to the commit callback as they change. The constructor fills
 * the fields and builds the layout before it connects any signal, so setting up commits nothing.
 * Afterwards the icon field, the name field and the color rows all end in collectAndCommit, which
 * reads every control afresh. Closing only hides the window and sets ended_, which stops further
 * commits; the destructor deletes the window. Widgets are used on the main thread, and just the
 * listing of icon names goes to a worker.
 */
#include "Vorlane/Editors/CustomizeItemWindow.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/UnicodeText.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/ThemeIconNames.h"
#include "Vorlane/Editors/IconChooser.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRect>
#include <QScreen>
#include <QSizePolicy>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

// The well's color is kept in this dynamic property of the button, because the style sheet holds
// it only as text. The color dialog and ColorRow::color read it back from here.
constexpr const char* wellColorProperty = "color";

QFont systemFont(double size) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

QColor secondaryLabelColor() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QLabel* plainLabel(const std::string& text, const QFont& font) {
    return SettingsControlFactory::makePlainLabel(text, font);
}

QLabel* secondaryLabel(const std::string& text, const QFont& font) {
    auto* label = plainLabel(text, font);
    // Worked on as a copy and set back, so only this label's text color changes.
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryLabelColor());
    label->setPalette(palette);
    return label;
}

QLabel* headerLabel(const std::string& text) {
    QFont font = systemFont(platform::Fonts::kSmallSystemFontSize);
    font.setWeight(QFont::DemiBold);
    return secondaryLabel(text, font);
}

// Adds the colon itself, so callers pass the bare word: "Tint" shows as "Tint:".
QLabel* rowLabel(const std::string& word) {
    auto* label = plainLabel(word + ":", systemFont(platform::Fonts::kSystemFontSize));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Property and style sheet are set together, so what is shown and what is read back agree. The
// name carries the alpha first: red with alpha 128 is written #80ff0000.
void showWellColor(QPushButton& well, const QColor& color) {
    well.setProperty(wellColorProperty, color);
    well.setStyleSheet(
        QStringLiteral("QPushButton { background-color: %1; }").arg(color.name(QColor::HexArgb)));
}

// Channels run from 0 to 1. The casts to float drop precision, so a color read back from the well
// can differ slightly from the one put in; ColorRow::color returns the given color itself while it
// has one.
QColor qColor(const CodableColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

} // namespace

// The window itself: closing it tells the controller, which decides what that means.
class CustomizeItemInspectorController::Window final : public QWidget {
public:
    // The customize hint switches off the default title bar, so only the title and the close
    // button named here are asked for. There is no parent, and the controller deletes the window.
    Window()
        : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                               Qt::WindowCloseButtonHint) {}

    std::function<void()> willClose;

protected:
    // Reached from the title bar's button and from close() alike. The callback runs inside the
    // window's own event handling, so the window must outlive it.
    void closeEvent(QCloseEvent* event) override {
        if (willClose) {
            willClose();
        }
        event->accept();
    }
};

// The box says whether there is a color at all, the well says which. Without an initial color the
// box is off and the well is white and disabled.
ColorRow::ColorRow(const std::optional<CodableColor>& initial)
    : view_(new QWidget), toggle_(new QCheckBox), well_(new QPushButton), givenColor_(initial) {
    auto* stack = new QHBoxLayout(view_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(spacing);
    toggle_->setChecked(initial.has_value());
    well_->setFixedSize(wellWidth, wellHeight);
    well_->setAutoDefault(false);
    showWellColor(*well_, initial ? qColor(*initial) : QColor(Qt::white));
    well_->setEnabled(initial.has_value());
    stack->addWidget(toggle_, 0, Qt::AlignVCenter);
    stack->addWidget(well_, 0, Qt::AlignVCenter);
    stack->addStretch(1);

    // The row's widgets end with the window, before the row: their signals never reach a row
    // that is gone.
    auto& toggleTarget = attachActionTarget(*toggle_, [this] {
        platform::assertMainThread("ColorRow toggle");
        // Switching the box off only disables the well. Its color stays, so switching the box on
        // again brings the same color back.
        well_->setEnabled(toggle_->isChecked());
        if (onChange) {
            onChange();
        }
    });
    // Uses clicked, which setChecked does not emit, so only a click on the box reports a change.
    QObject::connect(toggle_, &QCheckBox::clicked, toggle_,
                     [&toggleTarget] { toggleTarget.fire(); });
    QObject::connect(well_, &QPushButton::clicked, well_, [this] {
        // The dialog starts from the well's present color, belongs to the well and deletes itself
        // on closing. open() returns at once, so the choice arrives later through colorSelected;
        // cancelling sends none and leaves the row as it was.
        auto* dialog = new QColorDialog(well_->property(wellColorProperty).value<QColor>(), well_);
        dialog->setOption(QColorDialog::ShowAlphaChannel);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QColorDialog::colorSelected, well_,
                         [this](const QColor& chosen) { wellChose(chosen); });
        dialog->open();
    });
}

// An unchecked box gives no color, whatever the well shows. A color that was given comes back
// exactly as it came in; only one picked in the dialog is converted from the well's QColor.
std::optional<CodableColor> ColorRow::color() const {
    if (!toggle_->isChecked()) {
        return std::nullopt;
    }
    if (givenColor_) {
        return givenColor_;
    }
    return CodableColor::from(
        SettingsControlFactory::toolkitColor(well_->property(wellColorProperty).value<QColor>()));
}

// The given color must be dropped first, or color() would go on returning it in place of the
// picked one. The callback comes last because its handler reads color() at once.
void ColorRow::wellChose(const QColor& color) {
    platform::assertMainThread("ColorRow well");
    givenColor_.reset();
    showWellColor(*well_, color);
    if (onChange) {
        onChange();
    }
}

// Returns false and changes nothing while no one listens. The box is not touched: with it off the
// well shows the new color but color() still gives none.
bool ColorRow::chooseColor(const CodableColor& color) {
    platform::assertMainThread("ColorRow chooseColor");
    if (!onChange) {
        return false;
    }
    givenColor_ = color;
    showWellColor(*well_, qColor(color));
    onChange();
    return true;
}

// The widgets are made without a parent; buildLayout puts them into the window's layouts, which
// makes the window their owner. Deleting the window therefore deletes them too, the views of the
// color rows included.
CustomizeItemInspectorController::CustomizeItemInspectorController(const RenderOverrideDraft& draft,
                                                                   Commit commit,
                                                                   std::function<void()> onClose,
                                                                   platform::Worker& worker)
    : commit_(std::move(commit)), onClose_(std::move(onClose)), window_(new Window),
      nameField_(new QLineEdit), symbolField_(new QLineEdit), symbolNote_(new QLabel),
      chooseIconButton_(new QPushButton(QString::fromUtf8(chooseIconTitle))),
      itemLabel_(new QLabel), worker_(worker),
      closeButton_(new QPushButton(QString::fromLatin1(closeTitle))),
      tintRow_(std::make_unique<ColorRow>(draft.tint)),
      foregroundRow_(std::make_unique<ColorRow>(draft.foreground)),
      backgroundRow_(std::make_unique<ColorRow>(draft.background)) {
    platform::assertMainThread("CustomizeItemInspectorController");
    window_->setWindowTitle(QString::fromLatin1(title));
    // Closing must not delete the window: the controller holds a plain pointer to it and deletes
    // it in its own destructor.
    window_->setAttribute(Qt::WA_DeleteOnClose, false);
    window_->willClose = [this] { windowWillClose(); };

    nameField_->setObjectName(QStringLiteral("customize.name"));
    symbolField_->setObjectName(QStringLiteral("customize.symbol"));
    nameField_->setText(QString::fromStdString(draft.label));
    nameField_->setPlaceholderText(QString::fromLatin1(namePlaceholder));
    symbolField_->setText(QString::fromStdString(draft.symbolName));
    symbolField_->setPlaceholderText(QString::fromLatin1(symbolPlaceholder));
    buildLayout();
    showSymbolNote();
    // The icon shows on the bar as its name is typed or picked: each change of the icon field's
    // text commits. The name commits when its editing ends (return, or leaving it changed),
    // never per keystroke; a color commits on every click of its box and every color its well
    // sends.
    auto& symbolTarget = attachActionTarget(*symbolField_, [this] {
        showSymbolNote();
        collectAndCommit();
    });
    // Uses textChanged and not textEdited, because the icon chooser sets the text from code and
    // relies on this signal to commit it.
    QObject::connect(symbolField_, &QLineEdit::textChanged, symbolField_,
                     [&symbolTarget] { symbolTarget.fire(); });
    // Read once, when the window is made. With the fault planted the end of name editing commits
    // nothing by itself, but the next icon or color change still carries the name along.
    const bool waits = platform::plantedFault(nameWaitsForApplyFault);
    auto& nameTarget = attachActionTarget(*nameField_, [this, waits] {
        if (!waits) {
            collectAndCommit();
        }
    });
    QObject::connect(nameField_, &QLineEdit::editingFinished, nameField_,
                     [&nameTarget] { nameTarget.fire(); });
    chooseIconButton_->setObjectName(QStringLiteral("customize.chooseIcon"));
    chooseIconButton_->setAutoDefault(false);
    QObject::connect(chooseIconButton_, &QPushButton::clicked, window_,
                     [this] { openIconChooser(); });
    for (auto* row : {tintRow_.get(), foregroundRow_.get(), backgroundRow_.get()}) {
        row->onChange = [this] { collectAndCommit(); };
    }
}

CustomizeItemInspectorController::~CustomizeItemInspectorController() {
    platform::assertMainThread("CustomizeItemInspectorController teardown");
    // Set before any widget goes, so a signal set off by the teardown finds collectAndCommit
    // refusing.
    ended_ = true;
    window_->willClose = nullptr;
    // The chooser's dialog is the window's child: it goes first.
    iconChooser_.reset();
    delete window_;
}

// The name is put in curly quotes as it is; an empty one is kept out by setItemName.
std::string CustomizeItemInspectorController::itemLine(const std::string& itemName) {
    return "The look of \u201c" + itemName + "\u201d on the bar";
}

void CustomizeItemInspectorController::setItemName(const std::string& name) {
    platform::assertMainThread("CustomizeItemInspectorController.setItemName");
    // An empty name leaves the line as it stands: hidden if no name was set yet, otherwise with
    // the earlier name.
    if (name.empty()) {
        return;
    }
    itemLabel_->setText(QString::fromStdString(itemLine(name)));
    itemLabel_->show();
    // The line takes room above the grid and may wrap, and the window has a fixed size, so the
    // size must be worked out again.
    fitWindow();
}

void CustomizeItemInspectorController::openIconChooser() {
    platform::assertMainThread("CustomizeItemInspectorController.openIconChooser");
    // Made on the first opening and kept, so the names are asked for once. The chooser opens at
    // once with an empty list, which listIconNames fills when the worker is done.
    if (!iconChooser_) {
        iconChooser_ = std::make_unique<IconChooser>(
            *window_, std::vector<std::string>{}, [this](const std::string& name) {
                // As if typed: the field's change commits it.
                symbolField_->setText(QString::fromStdString(name));
            });
        iconNames_ = platform::spawnAtOnce([this] { return listIconNames(); });
    }
    iconChooser_->open();
}

platform::Task<void> CustomizeItemInspectorController::listIconNames() {
    // The work given to the worker captures nothing of the controller. Only the part after the
    // wait touches a member, and the cancellation check has to stay between the two.
    auto names = co_await platform::awaitWork(worker_, [] { return platform::themeIconNames(); });
    // The controller may have ended meanwhile.
    co_await platform::checkCancellation();
    iconChooser_->showNames(names);
}

// Draws the window into a PNG whether or not it is on screen. A hidden window has not been
// polished or laid out yet, so both are forced here before the grab. It also changes the live
// window's geometry and palette, although the method is const. An empty picture or a failed
// encoding gives none.
std::optional<std::vector<std::uint8_t>> CustomizeItemInspectorController::contentPNG() const {
    platform::assertMainThread("CustomizeItemInspectorController.contentPNG");
    QWidget& view = window();
    view.setGeometry(0, 0, contentWidth, contentHeight);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    // Puts the active background color into all color groups, so an inactive window is drawn like
    // an active one.
    palette.setColor(QPalette::Window, palette.color(QPalette::Active, QPalette::Window));
    view.setPalette(palette);
    view.ensurePolished();
    if (view.layout()) {
        view.layout()->activate();
    }
    // Delivers the waiting layout requests now, for all widgets; otherwise the grab could show
    // child layouts before they have settled.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // The content size, even where the layout asks for more: the picture is what it shows.
    const QImage image = view.grab(QRect(0, 0, contentWidth, contentHeight)).toImage();
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

QWidget& CustomizeItemInspectorController::window() const {
    return *window_;
}

void CustomizeItemInspectorController::buildLayout() {
    auto* outer = new QVBoxLayout(window_);
    outer->setContentsMargins(gridInset, gridInset, gridInset, gridInset);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    nameField_->setMinimumWidth(fieldMinimumWidth);
    symbolField_->setMinimumWidth(fieldMinimumWidth);

    // Spans both columns. The padding lies inside the label, above its text, so it separates the
    // section from the row before it without a grid row of its own.
    const auto merged = [grid](int row, QLabel* label, int padding) {
        label->setContentsMargins(0, padding, 0, 0);
        grid->addWidget(label, row, 0, 1, 2, Qt::AlignLeft | Qt::AlignBottom);
    };
    // With an alignment the control keeps its preferred size instead of filling the cell.
    const auto pair = [grid](int row, const std::string& word, QWidget& control) {
        grid->addWidget(rowLabel(word), row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(&control, row, 1, Qt::AlignLeft | Qt::AlignVCenter);
    };
    // Which item the window edits, above everything it edits.
    itemLabel_->setObjectName(QStringLiteral("customize.item"));
    itemLabel_->setFont(systemFont(platform::Fonts::kSystemFontSize));
    itemLabel_->setTextFormat(Qt::PlainText);
    itemLabel_->setWordWrap(true);
    // Hidden until setItemName brings a name.
    itemLabel_->hide();
    outer->addWidget(itemLabel_);
    outer->addSpacing(sectionPadding);
    merged(0, headerLabel("Name"), 0);
    pair(1, "Name", *nameField_);
    merged(2, headerLabel("Icon"), sectionPadding);
    auto* iconRow = new QWidget;
    auto* iconLayout = new QHBoxLayout(iconRow);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->setSpacing(6);
    iconLayout->addWidget(symbolField_);
    iconLayout->addWidget(chooseIconButton_);
    pair(3, "Icon", *iconRow);
    // Under the field, while it names an icon the theme lacks.
    symbolNote_->setObjectName(QStringLiteral("customize.symbolNote"));
    // Font, wrapping and text all have to be set before heightForWidth is asked below, since the
    // height is measured from them.
    symbolNote_->setFont(systemFont(platform::Fonts::kSmallSystemFontSize));
    symbolNote_->setWordWrap(true);
    symbolNote_->setTextFormat(Qt::PlainText);
    symbolNote_->setText(QString::fromLatin1(unknownSymbolNote));
    // Its column is at least as wide as the field: that width bounds the lines it needs.
    symbolNote_->setMinimumHeight(symbolNote_->heightForWidth(fieldMinimumWidth));
    // Its room stays while it is hidden: the controls below never move, so a click on Close
    // that ends the field's editing (and shows or hides the note) still lands on the button.
    QSizePolicy policy = symbolNote_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    symbolNote_->setSizePolicy(policy);
    // Only the starting state: the constructor calls showSymbolNote right after this layout is
    // built, which shows the note if the initial icon name cannot be drawn.
    symbolNote_->hide();
    grid->addWidget(symbolNote_, 4, 1, Qt::AlignLeft | Qt::AlignTop);
    auto* caption =
        secondaryLabel(symbolCaption, systemFont(platform::Fonts::kSmallSystemFontSize));
    caption->setWordWrap(true);
    // Placed before it is measured: merged gives the label its top margin, and heightForWidth
    // counts that margin in.
    merged(5, caption, sectionPadding);
    // A wrapping label across both columns keeps the height of all its lines.
    caption->setMinimumHeight(caption->heightForWidth(contentWidth - 2 * gridInset));
    merged(6, headerLabel("Colors"), sectionPadding);
    pair(7, "Tint", tintRow_->view());
    pair(8, "Foreground", foregroundRow_->view());
    pair(9, "Background", backgroundRow_->view());
    // All spare width goes to the controls' column, so the row labels stay as narrow as their
    // words.
    grid->setColumnStretch(1, 1);

    outer->addLayout(grid);
    outer->addStretch(1);
    // Below everything, at the trailing edge, where a window's closing button stands.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    closeButton_->setObjectName(QStringLiteral("customize.close"));
    closeButton_->setAutoDefault(false);
    buttons->addWidget(closeButton_);
    outer->addSpacing(sectionPadding);
    outer->addLayout(buttons);
    // A click takes the focus first, so a field being edited commits before the window closes.
    QObject::connect(closeButton_, &QPushButton::clicked, window_, [this] { window_->close(); });
    // Comes last, because the size hint is complete only with every row and the button in place.
    fitWindow();
}

void CustomizeItemInspectorController::fitWindow() {
    // Never resized by the user; taller than its usual size only where the toolkit's own controls
    // (or the note under the icon field) need more room than that.
    if (auto* layout = window_->layout()) {
        // Drops the cached hint first; otherwise the size below could still be that of before a
        // label was shown, hidden or given new text.
        layout->invalidate();
        layout->activate();
    }
    // The usual height is a floor: a hint 40 below it changes nothing, a hint 40 above it makes
    // the window 40 taller. The width stays the same.
    window_->setFixedSize(contentWidth, std::max(contentHeight, window_->sizeHint().height()));
}

// A blank name counts as drawable, since there is no icon to be missing, so a field holding two
// spaces shows no note. Trimming is for this test only; currentDraft passes the text on as typed.
bool CustomizeItemInspectorController::drawsSymbol(const std::string& name) {
    const std::string trimmed = platform::trimmingWhitespace(name);
    return trimmed.empty() || platform::Symbols::image(trimmed, 16, 1).has_value();
}

void CustomizeItemInspectorController::showSymbolNote() {
    const bool lacking = !drawsSymbol(symbolField_->text().toStdString());
    // Asks isVisibleTo and not isVisible, which is false for every child while the window itself
    // is hidden, as it is during construction. When the note is already right, the window is not
    // fitted again on each keystroke.
    if (lacking == symbolNote_->isVisibleTo(window_)) {
        return;
    }
    symbolNote_->setVisible(lacking);
    fitWindow();
}

void CustomizeItemInspectorController::showWindow() {
    platform::assertMainThread("CustomizeItemInspectorController::showWindow");
    // Centers the frame in the area that the desktop leaves free on the window's screen, or else
    // on the primary one. With no screen at all the window is shown where it is.
    if (auto* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = window_->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }
    window_->show();
    // For a window that is already open, this brings it to the front and asks for the focus.
    window_->raise();
    window_->activateWindow();
}

// Always the whole state, not just what changed. A name still being typed goes along when an icon
// or color change commits, and a row whose box is off gives no color.
RenderOverrideDraft CustomizeItemInspectorController::currentDraft() const {
    RenderOverrideDraft draft;
    draft.symbolName = symbolField_->text().toStdString();
    draft.label = nameField_->text().toStdString();
    draft.tint = tintRow_->color();
    draft.foreground = foregroundRow_->color();
    draft.background = backgroundRow_->color();
    return draft;
}

void CustomizeItemInspectorController::collectAndCommit() {
    platform::assertMainThread("CustomizeItemInspectorController commit");
    // Signals can still arrive after closing, since the widgets live on, and the commit callback
    // may be empty.
    if (ended_ || !commit_) {
        return;
    }
    commit_(currentDraft());
}

void CustomizeItemInspectorController::windowWillClose() {
    // What the fields hold now stays unsaid: the last committed draft is what the item keeps.
    ended_ = true;
    // Called with ended_ already set, so nothing the callback sets off can commit.
    if (onClose_) {
        onClose_();
    }
}

} // namespace vorlane
