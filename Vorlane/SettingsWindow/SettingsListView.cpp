/*
 * Builds one settings list as a widget page and keeps it in step with its controls. make() creates
 * a Root widget that owns the list, buildLayout() sets up the table, empty state, captions and
 * action button, and applyRows() measures the rows, sizes the table and fills the cells. Checkbox,
 * row menu, drop and action button each call a control and hand the rows it answers back to
 * applyRows(). Such a call may close the page, so the handlers hold a weak pointer to Root and
 * check it again afterwards. giveRoom() and giveWidth() let the surrounding page enlarge the list.
 */
#include "Vorlane/SettingsWindow/SettingsListView.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QStyle>
#include <QTableWidget>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>
#include <utility>

namespace vorlane {

namespace {

// The planted fault of the list's height: a tall list on its own shows every row instead of
// scrolling past the eighth.
constexpr std::string_view rowsUncappedFault = "settings-list-rows-uncapped";

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFont systemFont(double size) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

// Uses the palette's placeholder colour, read at the time of the call; a label or chip keeps what
// it was given then.
QColor secondaryLabelColor() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

QLabel* makeLabel(const std::string& text, double size) {
    return SettingsControlFactory::makePlainLabel(text, systemFont(size));
}

// Small, secondary, wrapping by words without a line limit.
QLabel* makeCaptionLabel(const std::string& text, const char* name) {
    auto* label = makeLabel(text, platform::Fonts::kSmallSystemFontSize);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    // A cap for the start only: fitCaptions replaces it with the list's width for the captions it
    // manages.
    label->setMaximumWidth(SettingsListView::minimumWidth);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, secondaryLabelColor());
    label->setPalette(palette);
    return label;
}

// The text as lines of at most `width` broken at words, no more than `lines` of them; the last
// ends with an ellipsis where text is left over.
QString clippedToLines(const QString& text, const QFont& font, int width, int lines) {
    // Metrics and layout must use the same font, or the line breaks and the ellipsis would be
    // worked out at different widths.
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QStringList shown;
    layout.beginLayout();
    while (static_cast<int>(shown.size()) < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        const int start = line.textStart();
        // The last permitted line takes all the remaining text, not just what fits, so that
        // elidedText can see whether something is left over. With two lines allowed, a text of
        // three lines gives its first line and then the rest cut with an ellipsis; a text of one
        // line stops at the invalid second line and gets none.
        if (static_cast<int>(shown.size()) == lines - 1) {
            shown.push_back(metrics.elidedText(text.mid(start).trimmed(), Qt::ElideRight, width));
            break;
        }
        shown.push_back(text.mid(start, line.textLength()).trimmed());
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

// "ellipsis.circle" from the icon theme where it has one, else three dots in a ring.
QIcon rowMenuIcon() {
    const QString name = QStringLiteral("ellipsis.circle");
    if (QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    QPixmap picture(32, 32);
    // A new pixmap's contents are undefined, so it is cleared before the ring is drawn.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = QApplication::palette().color(QPalette::ButtonText);
    painter.setPen(QPen(ink, 2.4));
    painter.drawEllipse(QRectF(3, 3, 26, 26));
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The ring spans 3 to 29 and is centred on 16, so the dots stand at the centre and 6 to either
    // side.
    for (const double x : {10.0, 16.0, 22.0}) {
        painter.drawEllipse(QPointF(x, 16), 2.0, 2.0);
    }
    return QIcon(picture);
}

// A tag: its text on a rounded fill of its tone, hugging its content.
class TagChip final : public QWidget {
public:
    explicit TagChip(const SettingsListTag& tag) : fill_(SettingsListView::chipColor(tag.tone)) {
        setObjectName(QStringLiteral("settings.list.chip"));
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(6, 1, 6, 1);
        layout->setSpacing(0);
        auto* label = makeLabel(tag.text, platform::Fonts::kSmallSystemFontSize);
        label->setObjectName(QStringLiteral("settings.list.chip.text"));
        layout->addWidget(label);
        // The chip stays at its hinted size, leaving spare width in the row to the cell's spacer.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Works on a copy, so fill_ keeps the full tone and only the painted fill is at 15
        // percent.
        QColor fill = fill_;
        fill.setAlphaF(0.15f);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(path, fill);
    }

private:
    QColor fill_;
};

// One row's cell: checkbox, title, chips, a free spacer, the secondary text and the menu button.
class RowCell final : public QWidget {
public:
    // Builds the parts empty; configureCell fills them and may do so many times for the same cell.
    // The identifier tells the table's cells from the one used for measuring.
    explicit RowCell(const char* identifier) {
        setObjectName(QString::fromLatin1(identifier));
        toggle = new QCheckBox;
        toggle->setObjectName(QStringLiteral("settings.list.toggle"));
        titleLabel = makeLabel("", platform::Fonts::kSystemFontSize);
        titleLabel->setObjectName(QStringLiteral("settings.list.title"));
        summaryLabel = makeLabel("", platform::Fonts::kSmallSystemFontSize);
        summaryLabel->setObjectName(QStringLiteral("settings.list.summary"));
        summaryLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        tagStack = new QWidget;
        tagStack->setObjectName(QStringLiteral("settings.list.tags"));
        auto* tags = new QHBoxLayout(tagStack);
        tags->setContentsMargins(0, 0, 0, 0);
        tags->setSpacing(4);
        spacer = new QWidget;
        // Expanding, and the one part with a stretch in the row, so spare width gathers here and
        // pushes the secondary text and menu button to the right edge.
        spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        secondaryLabel = makeLabel("", platform::Fonts::kSmallSystemFontSize);
        secondaryLabel->setObjectName(QStringLiteral("settings.list.secondary"));
        QPalette palette = secondaryLabel->palette();
        palette.setColor(QPalette::WindowText, secondaryLabelColor());
        secondaryLabel->setPalette(palette);
        summaryLabel->setPalette(palette);
        menuButton = new QToolButton;
        menuButton->setObjectName(QStringLiteral("settings.list.menu"));
        menuButton->setIcon(rowMenuIcon());
        menuButton->setToolButtonStyle(Qt::ToolButtonIconOnly);
        menuButton->setAutoRaise(false);

        // The checkbox sits closer to its title than the other parts to one another.
        auto* rowStack = new QHBoxLayout(this);
        rowStack->setContentsMargins(6, 0, 6, 0);
        rowStack->setSpacing(8);
        auto* lead = new QHBoxLayout;
        lead->setSpacing(4);
        lead->addWidget(toggle, 0, Qt::AlignVCenter);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        texts->addWidget(titleLabel, 0, Qt::AlignLeft);
        texts->addWidget(summaryLabel, 0, Qt::AlignLeft);
        lead->addLayout(texts);
        lead->setAlignment(texts, Qt::AlignVCenter);
        rowStack->addLayout(lead);
        rowStack->addWidget(tagStack, 0, Qt::AlignVCenter);
        rowStack->addWidget(spacer, 1);
        rowStack->addWidget(secondaryLabel, 0, Qt::AlignVCenter);
        rowStack->addWidget(menuButton, 0, Qt::AlignVCenter);
    }

    // The id of the row now shown, rewritten by configureCell. The checkbox handler reads it at
    // the click, because a cell can pass to another row.
    std::string rowID;
    QCheckBox* toggle = nullptr;
    QLabel* titleLabel = nullptr;
    QLabel* summaryLabel = nullptr;
    QWidget* tagStack = nullptr;
    QWidget* spacer = nullptr;
    QLabel* secondaryLabel = nullptr;
    QToolButton* menuButton = nullptr;
    // Empties itself when the menu is deleted, so the button's handler and configureCell can test
    // it.
    QPointer<QMenu> menu;
};

// Reads a whole text as a decimal number, with an optional sign: "7" and "+7" give 7, "-3" gives
// -3, while "7x", "+" and the empty text give none. A number too large for long long gives none as
// well. Whether the index fits the rows is not judged here.
std::optional<long long> parseRowIndex(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes no plus sign, hence the stripping above; without this check "+-3" would
        // then pass as -3.
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    long long value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end) {
        return std::nullopt;
    }
    return value;
}

} // namespace

// The view a list shows; it owns the list, so the list lives exactly as long as its page.
class SettingsListView::Root final : public QWidget {
public:
    // Ends the list while the widget and its children still exist, and leaves `list` null.
    // Handlers therefore test both the weak root and its list.
    ~Root() override { list.reset(); }
    std::unique_ptr<SettingsListView> list;
};

namespace {

// The table: its drags carry the dragged row within this table alone.
class ListTable final : public QTableWidget {
public:
    explicit ListTable(SettingsListView& list) : list_(list) {}

protected:
    void startDrag(Qt::DropActions) override {
        // With no current row the index is -1, for which pasteboardWriter answers null and no drag
        // starts.
        auto data = list_.pasteboardWriter(currentRow());
        if (!data) {
            return;
        }
        auto* drag = new QDrag(this);
        // QDrag takes ownership of the data, hence the release.
        drag->setMimeData(data.release());
        // The drop settles the new order itself; nothing is taken out of the table here.
        drag->exec(Qt::MoveAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { judge(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { judge(*event); }
    void dropEvent(QDropEvent* event) override {
        // The order matters: acceptDrop carries out the reorder, so it runs last, after the source
        // and the data are known to be usable. A refusal at any point ignores the event.
        if (!list_.validateDrop(event->source()) || !event->mimeData() ||
            !list_.acceptDrop(*event->mimeData(), dropGap(event->position().toPoint().y()))) {
            event->ignore();
            return;
        }
        event->setDropAction(Qt::MoveAction);
        event->accept();
    }

private:
    // Drag enter and move share this test, so the pointer shows a move only over the table the
    // drag began in.
    void judge(QDropEvent& event) {
        if (list_.validateDrop(event.source())) {
            event.setDropAction(Qt::MoveAction);
            event.accept();
        } else {
            event.ignore();
        }
    }

    // The gap nearest the pointer: before the row it is over, or after it in its lower half.
    int dropGap(int y) const {
        const int row = rowAt(y);
        // No row lies under the pointer, so the drop goes to the gap after the last row.
        if (row < 0) {
            return rowCount();
        }
        // For row 2 starting at 60 with a height of 30 the middle is 75: a pointer at 70 gives gap
        // 2, one at 80 gives gap 3. Gaps run from 0 to the row count.
        return y > rowViewportPosition(row) + rowHeight(row) / 2 ? row + 1 : row;
    }

    SettingsListView& list_;
};

} // namespace

struct SettingsListView::Parts {
    // Weak, since Root owns the list and not the other way round. The plain pointers below are to
    // widgets under Root, which live until its destruction.
    QPointer<Root> root;
    ListTable* table = nullptr;
    QWidget* emptyStack = nullptr;
    // The wrapping captions under the list: as wide as the list and as tall as their lines.
    std::vector<QLabel*> captions;
};

// The drag type ends in the list's key, so data dragged from a list with another key has another
// format and fails acceptDrop's check.
SettingsListView::SettingsListView(SettingsList descriptor, Controls controls)
    : descriptor_(std::move(descriptor)), controls_(std::move(controls)),
      dragType_(std::string(dragTypePrefix) + descriptor_.key), parts_(std::make_unique<Parts>()) {}

// Defined here because Parts is an incomplete type outside this file and the unique_ptr needs it
// whole to delete it.
SettingsListView::~SettingsListView() = default;

// The new Root has no parent and the caller gets only a reference to the list, so the caller must
// take over view(); deleting that widget ends the list too.
SettingsListView& SettingsListView::make(SettingsList descriptor, Controls controls) {
    platform::assertMainThread("SettingsListView::make");
    std::unique_ptr<SettingsListView> list(
        new SettingsListView(std::move(descriptor), std::move(controls)));
    // Taken before the pointer moves into Root; the list itself stays where it is on the heap, so
    // the reference holds.
    auto& made = *list;
    auto* root = new Root;
    root->setObjectName(QStringLiteral("settings.list"));
    root->list = std::move(list);
    // Must be set before buildLayout, which dereferences it, and applyRows needs the table that
    // buildLayout makes.
    made.parts_->root = root;
    made.buildLayout();
    made.applyRows(made.controls_.rows ? made.controls_.rows() : std::vector<SettingsListRow>{});
    return made;
}

SettingsListView* SettingsListView::of(const QWidget* view) {
    // Answers a list only for the Root widget itself. Null, a child of the page or any other
    // widget gives null.
    const auto* root = dynamic_cast<const Root*>(view);
    return root ? root->list.get() : nullptr;
}

QWidget& SettingsListView::view() const {
    return *parts_->root;
}

QWidget& SettingsListView::tableView() const {
    return *parts_->table;
}

QWidget* SettingsListView::cellView(int index) const {
    if (index < 0 || index >= parts_->table->rowCount()) {
        return nullptr;
    }
    return parts_->table->cellWidget(index, 0);
}

int SettingsListView::listWidth() const {
    // setFixedSize sets minimum and maximum alike, so the minimum is the size applyHeight settled
    // on, even before the page has been laid out.
    return parts_->table->minimumWidth();
}

int SettingsListView::listHeight() const {
    return parts_->table->minimumHeight();
}

bool SettingsListView::showsEmptyState() const {
    // Asks for the hidden flag and not for visibility, so the answer holds for a page that no
    // window shows yet.
    return !parts_->emptyStack->isHidden();
}

bool SettingsListView::showsCurrentRows() const {
    // Reads the rows afresh and compares them with the ones on display; without a source of rows
    // there is nothing to differ from.
    return !controls_.rows || controls_.rows() == rows_;
}

// Gives the opaque tone; TagChip thins it when painting. A value outside the enumeration falls
// through to the neutral colour.
QColor SettingsListView::chipColor(SettingsListTagTone tone) {
    switch (tone) {
    case SettingsListTagTone::neutral:
        return secondaryLabelColor();
    case SettingsListTagTone::good:
        return QColor(52, 199, 89);
    case SettingsListTagTone::info:
        return QColor(0, 122, 255);
    case SettingsListTagTone::attention:
        return QColor(255, 149, 0);
    }
    return secondaryLabelColor();
}

void SettingsListView::buildLayout() {
    auto& root = *parts_->root;
    auto* table = new ListTable(*this);
    parts_->table = table;
    table->setObjectName(QStringLiteral("settings.list.table"));
    table->setColumnCount(1);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->hide();
    // Fixed sections keep all rows at one height, which lets applyRows work out the table's height
    // by multiplication.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setMinimumSectionSize(1);
    table->verticalHeader()->setDefaultSectionSize(resolvedRowHeight_);
    table->horizontalHeader()->setStretchLastSection(true);
    // The header item is set even when the header is hidden, because it also carries the column's
    // identifier.
    auto* column = new QTableWidgetItem(qText(descriptor_.toggleColumnTitle.value_or("")));
    column->setData(Qt::UserRole, QString::fromLatin1(columnIdentifier));
    table->setHorizontalHeaderItem(0, column);
    if (descriptor_.toggleColumnTitle) {
        table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        table->horizontalHeader()->setFixedHeight(headerHeight);
    } else {
        table->horizontalHeader()->hide();
    }
    table->setShowGrid(false);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The same flag is asked again in pasteboardWriter, validateDrop and acceptDrop, so the view's
    // drag mode is not the only gate.
    if (descriptor_.reorders) {
        table->setDragDropMode(QAbstractItemView::DragDrop);
        table->setDefaultDropAction(Qt::MoveAction);
        table->setDragDropOverwriteMode(false);
    } else {
        table->setDragDropMode(QAbstractItemView::NoDragDrop);
    }
    table->setAccessibleName(qText(descriptor_.label));
    // frameHeight counts the rows, frame and header and leaves no space for a horizontal bar.
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setFrameShape(QFrame::StyledPanel);

    auto* emptyStack = new QWidget;
    // Made even without a declared empty state, so applyRows and showsEmptyState can use it
    // without a null check.
    parts_->emptyStack = emptyStack;
    emptyStack->setObjectName(QStringLiteral("settings.list.empty"));
    auto* emptyLayout = new QVBoxLayout(emptyStack);
    emptyLayout->setContentsMargins(0, 0, 0, 0);
    emptyLayout->setSpacing(4);
    if (const auto& empty = descriptor_.emptyState) {
        auto* message = makeLabel(empty->message, platform::Fonts::kSystemFontSize);
        message->setObjectName(QStringLiteral("settings.list.empty.message"));
        emptyLayout->addWidget(message, 0, Qt::AlignLeft);
        if (empty->hint) {
            emptyLayout->addWidget(makeCaptionLabel(*empty->hint, "settings.list.empty.hint"), 0,
                                   Qt::AlignLeft);
        }
    }
    emptyStack->hide();

    auto* stack = new QVBoxLayout(&root);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    stack->addWidget(table, 0, Qt::AlignLeft);
    stack->addWidget(emptyStack, 0, Qt::AlignLeft);
    if (descriptor_.caption) {
        parts_->captions.push_back(makeCaptionLabel(*descriptor_.caption, "settings.list.caption"));
        stack->addWidget(parts_->captions.back(), 0, Qt::AlignLeft);
    }
    // The button needs both the declaration and a control to run; with only one of them it is left
    // out, its caption too.
    if (descriptor_.action && controls_.action) {
        auto* button = new QPushButton(qText(descriptor_.action->title));
        button->setObjectName(QStringLiteral("settings.list.action"));
        QPointer<Root> weakRoot(parts_->root);
        auto& target = attachActionTarget(*button, [weakRoot] {
            platform::assertMainThread("SettingsListView action");
            if (!weakRoot || !weakRoot->list) {
                return;
            }
            auto& list = *weakRoot->list;
            list.controls_.action();
            // The action may have closed the page, which would leave `list` dangling, so the weak
            // root is asked again before the rows are reloaded.
            if (!weakRoot || !weakRoot->list) {
                return;
            }
            list.applyRows(list.controls_.rows ? list.controls_.rows()
                                               : std::vector<SettingsListRow>{});
        });
        // Uses the button as context, so Qt drops the connection when the button goes.
        QObject::connect(button, &QPushButton::clicked, button, [&target] { target.fire(); });
        stack->addWidget(button, 0, Qt::AlignLeft);
        if (descriptor_.action->caption) {
            parts_->captions.push_back(
                makeCaptionLabel(*descriptor_.action->caption, "settings.list.action.caption"));
            stack->addWidget(parts_->captions.back(), 0, Qt::AlignLeft);
        }
    }
    // One row's height until the first rows correct it.
    table->setFixedSize(minimumWidth, frameHeight(resolvedRowHeight_));
    fitCaptions(minimumWidth);
}

void SettingsListView::fitCaptions(int width) {
    // A wrapping label left to its own size picks a width of its own and is then given too few
    // lines of height, so its last lines are cut: each takes the list's width and its lines'.
    for (auto* caption : parts_->captions) {
        caption->setMaximumWidth(QWIDGETSIZE_MAX);
        // Width first, since the number of wrapped lines depends on it. applyRows calls this again
        // whenever it settles a new width.
        caption->setFixedWidth(width);
        caption->setFixedHeight(caption->heightForWidth(width));
    }
}

int SettingsListView::frameHeight(int contentHeight) const {
    // Adds what surrounds the rows: with a content of 100, a frame of 1 and a header of 24 this
    // gives 126, or 102 for a list without a column title.
    int height = contentHeight + 2 * parts_->table->frameWidth();
    if (descriptor_.toggleColumnTitle) {
        const auto* header = parts_->table->horizontalHeader();
        height += header ? header->height() : headerHeight;
    }
    return height;
}

// Fills a cell from a row, for display or, with `measuring`, only to learn its size. The cast is
// unchecked, so the widget must be a RowCell. Each part is set or hidden anew because the cell may
// still hold another row's contents.
void SettingsListView::configureCell(QWidget& cellView, const SettingsListRow& row,
                                     bool measuring) const {
    auto& cell = static_cast<RowCell&>(cellView);
    cell.rowID = row.id;
    cell.titleLabel->setText(qText(row.title));
    const std::string summary = row.summary.value_or("");
    // At most two lines at the summary width, the rest cut with an ellipsis: every row is as
    // tall as the tallest, so one long summary would make all of them tall. The whole text is
    // the label's tooltip.
    cell.summaryLabel->setText(
        clippedToLines(qText(summary), cell.summaryLabel->font(), summaryWrap_, 2));
    cell.summaryLabel->setToolTip(qText(summary));
    cell.summaryLabel->setHidden(summary.empty());
    const std::string secondary = row.secondaryText.value_or("");
    cell.secondaryLabel->setText(qText(secondary));
    cell.secondaryLabel->setHidden(secondary.empty());

    cell.toggle->setChecked(row.isOn);
    cell.toggle->setHidden(!row.showsControl);
    // A shared toggle label from the declaration wins; otherwise the row's title names the
    // checkbox.
    cell.toggle->setAccessibleName(qText(descriptor_.toggleLabel.value_or(row.title)));
    cell.toggle->setToolTip(descriptor_.toggleHelp ? qText(*descriptor_.toggleHelp) : QString());

    // A row titled "Sync" with the tag "Beta" and the summary "Every hour" reads as "Sync, Beta,
    // Every hour". The summary goes in uncut, unlike the label's text.
    std::string accessible = row.title;
    for (const auto& tag : row.tags) {
        accessible += ", " + tag.text;
    }
    if (row.summary) {
        accessible += ", " + *row.summary;
    }
    if (row.secondaryText) {
        accessible += ", " + *row.secondaryText;
    }
    cell.setAccessibleName(qText(accessible));

    auto* tagLayout = cell.tagStack->layout();
    // Taking an item out of the layout leaves its chip a child of the stack, and deleteLater waits
    // for the event loop. Hiding it at once keeps the old chip from being drawn beside the new
    // ones.
    while (auto* item = tagLayout->takeAt(0)) {
        if (auto* chip = item->widget()) {
            chip->hide();
            chip->deleteLater();
        }
        delete item;
    }
    cell.tagStack->setHidden(row.tags.empty());
    for (const auto& tag : row.tags) {
        tagLayout->addWidget(new TagChip(tag));
    }
    // The row's own layout keeps the width it first read of the chips until the chip stack tells
    // it otherwise, which a cell never shown (the measuring one) does only once events run: read
    // as it stands, every row would be measured with the first row's chips and the list made too
    // narrow for wider ones, cutting their chips and hiding their menu buttons.
    cell.tagStack->updateGeometry();

    std::optional<std::string> menuLabel = descriptor_.rowMenuLabel;
    std::vector<SettingsListMenuItem> items;
    if (measuring) {
        if (menuLabel) {
            menuLabel = "More actions";
            items.push_back({"Measure", [] { return std::nullopt; }, false, false, true});
        }
    } else if (menuLabel && controls_.menuItems) {
        items = controls_.menuItems(row.id);
    }
    // The old menu may be the one whose entry is running now: it goes later.
    if (cell.menu) {
        // Until it is deleted the old menu is still a child of the button; without a name it
        // cannot be mistaken for its successor in a search by name.
        cell.menu->setObjectName(QString());
        cell.menu->deleteLater();
        cell.menu = nullptr;
    }
    // A button that would open nothing is hidden: no label was declared, no control supplies
    // entries, or this row has none.
    if (!menuLabel || items.empty()) {
        cell.menuButton->hide();
        return;
    }
    cell.menuButton->show();
    cell.menuButton->setAccessibleName(qText(*menuLabel + " for " + row.title));
    // The visible button is all the size depends on, so the measuring cell gets no menu and no
    // handlers.
    if (measuring) {
        return;
    }
    auto* menu = new QMenu(cell.menuButton);
    menu->setObjectName(QStringLiteral("settings.list.rowMenu"));
    cell.menu = menu;
    const QPointer<Root> weakRoot(parts_->root);
    for (const auto& item : items) {
        if (item.separatorBefore) {
            menu->addSeparator();
        }
        auto* entry = menu->addAction(qText(item.title));
        // Only a checked entry is made checkable; the others are plain entries without a check
        // box.
        entry->setCheckable(item.checked);
        entry->setChecked(item.checked);
        entry->setEnabled(item.isEnabled);
        // The handler outlives `items`, so it keeps its own copy of the verb, and it holds the
        // root weakly because the verb may close the page.
        auto& target = attachActionTarget(*entry, [weakRoot, verb = item.verb] {
            platform::assertMainThread("SettingsListView row menu");
            if (!verb) {
                return;
            }
            auto rows = verb();
            // None means the verb changed no rows, and the list stays as drawn. Otherwise
            // applyRows rebuilds the cells, this menu included.
            if (rows && weakRoot && weakRoot->list) {
                weakRoot->list->applyRows(std::move(*rows));
            }
        });
        QObject::connect(entry, &QAction::triggered, entry, [&target] { target.fire(); });
    }
}

// Takes the rows by value, so a caller may pass rows_ itself. The work runs in order: choose table
// or empty state, measure, fix the sizes, then fill the cells.
void SettingsListView::applyRows(std::vector<SettingsListRow> rows) {
    platform::assertMainThread("SettingsListView::applyRows");
    rows_ = std::move(rows);
    auto& table = *parts_->table;
    // Without a declared empty state an empty list still shows its table, one row high.
    const bool empty = rows_.empty() && descriptor_.emptyState.has_value();
    parts_->emptyStack->setHidden(!empty);
    table.setHidden(empty);

    // One throwaway cell, configured for each row in turn, gives the widest and tallest row.
    const auto measure = [this](double& widest, double& tallest) {
        // Starts from zero on each call, so the second pass below replaces the heights of the
        // first and does not merely raise them.
        widest = 0;
        tallest = 0;
        RowCell measuring(measuringCellIdentifier);
        for (const auto& row : rows_) {
            configureCell(measuring, row, true);
            // Recomputes the layout at once; otherwise the size hint could still be that of the
            // previous row.
            measuring.layout()->activate();
            const QSize fitting = measuring.sizeHint();
            widest = std::max(widest, static_cast<double>(fitting.width()));
            tallest = std::max(tallest, static_cast<double>(fitting.height()));
        }
    };
    double widest = 0;
    double tallest = 0;
    // Back to the standard wrap before measuring, or a wider wrap from an earlier call would
    // inflate the list's own width.
    summaryWrap_ = summaryWidth;
    measure(widest, tallest);
    // The rows, with room for the scroll bar beside them: a list that scrolls takes its width
    // from the rows, and without it the widest row's summary lost its ellipsis to the bar.
    const int scrollBar = table.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &table);
    // A widest row of 380 and a scroll bar of 15 give 388 + 15 = 403.
    const int ownWidth = static_cast<int>(std::ceil(widest + 8)) + scrollBar;
    // The list's own width, but at least minimumWidth and at most maximumWidth, or the offered
    // width where that is larger.
    int width = std::min(std::max(ownWidth, static_cast<int>(minimumWidth)),
                         std::max(static_cast<int>(maximumWidth), offeredWidth_));
    // The width the page has beyond the list's own goes to the list, and its summaries wrap at
    // what the rows gain, so they are cut later, if at all.
    if (offeredWidth_ > width) {
        width = offeredWidth_;
        // Reached only when the width above was not capped, so the gain is positive. With 500 as
        // the list's own width and 600 offered, summaries wrap 100 further out.
        summaryWrap_ = summaryWidth + (width - std::max(ownWidth, static_cast<int>(minimumWidth)));
    }
    if (summaryWrap_ != summaryWidth) {
        // A wider wrap can bring summaries down from two lines to one, so the height is measured
        // again. The new width is dropped, since the list's width is already settled.
        double wider = 0;
        measure(wider, tallest);
    }
    // A tallest cell of 31 gives rows of 35, unless minimumRowHeight is larger.
    const int rowHeight = rows_.empty() ? static_cast<int>(minimumRowHeight)
                                        : std::max(static_cast<int>(minimumRowHeight),
                                                   static_cast<int>(std::ceil(tallest + 4)));
    resolvedRowHeight_ = rowHeight;
    table.verticalHeader()->setDefaultSectionSize(rowHeight);
    const int count = static_cast<int>(rows_.size());
    // An empty list counts as one row, so the table does not collapse to its frame.
    const int visibleRows =
        platform::plantedFault(rowsUncappedFault)
            ? std::max(count, 1)
            : std::min(std::max(count, 1), static_cast<int>(maximumVisibleRows));
    width_ = width;
    // naturalHeight_ is the height up to the row cap and fullHeight_ the one that shows every row;
    // applyHeight picks between them by the room given. With few enough rows the two are equal.
    naturalHeight_ = frameHeight(rowHeight * visibleRows + 4);
    fullHeight_ = frameHeight(rowHeight * std::max(count, 1) + 4);
    applyHeight();
    fitCaptions(width);

    // Reload: a row keeps the cell it had, so a checkbox or menu mid-signal lives on.
    table.setRowCount(count);
    const QPointer<Root> weakRoot(parts_->root);
    for (int index = 0; index < count; ++index) {
        auto* cell = dynamic_cast<RowCell*>(table.cellWidget(index, 0));
        if (!cell) {
            cell = new RowCell(cellIdentifier);
            const QPointer<RowCell> weakCell(cell);
            // Connected once, when the cell is made. The handler looks up the row id at the click,
            // so reusing the cell needs no new connection.
            auto& target = attachActionTarget(*cell->toggle, [weakRoot, weakCell] {
                platform::assertMainThread("SettingsListView checkbox");
                if (weakRoot && weakRoot->list && weakCell) {
                    weakRoot->list->handleToggle(weakCell->rowID, weakCell->toggle->isChecked());
                }
            });
            // clicked is sent for the user's clicks but not for setChecked, so filling a cell does
            // not report a change back to the control.
            QObject::connect(cell->toggle, &QCheckBox::clicked, cell->toggle,
                             [&target] { target.fire(); });
            const QPointer<QToolButton> weakButton(cell->menuButton);
            QObject::connect(cell->menuButton, &QToolButton::clicked, cell->menuButton,
                             [weakCell, weakButton] {
                                 if (weakCell && weakButton && weakCell->menu) {
                                     // Opens below the button's left corner. popup returns at
                                     // once, and the menu is read from the cell at the click,
                                     // because configureCell replaces it on each reload.
                                     weakCell->menu->popup(
                                         weakButton->mapToGlobal(QPoint(0, weakButton->height())));
                                 }
                             });
            table.setCellWidget(index, 0, cell);
        }
        // Runs for kept and new cells alike, after the sizes and summaryWrap_ are final.
        configureCell(*cell, rows_[static_cast<std::size_t>(index)], false);
    }
}

void SettingsListView::giveRoom(int room) {
    platform::assertMainThread("SettingsListView::giveRoom");
    // A negative room counts as none, so the list never falls below its natural height.
    room_ = std::max(0, room);
    applyHeight();
}

void SettingsListView::giveWidth(int width) {
    platform::assertMainThread("SettingsListView::giveWidth");
    width = std::max(0, width);
    // Measuring each row and refilling the cells is costly, so an unchanged offer ends here.
    // Unlike extra room, extra width alters the wrapping and needs the full applyRows.
    if (width == offeredWidth_) {
        return;
    }
    offeredWidth_ = width;
    applyRows(rows_);
}

void SettingsListView::applyHeight() {
    // The natural height plus the room, but not beyond the height of all rows. With 244 natural
    // and 304 full, a room of 40 gives 284 and a room of 100 stops at 304.
    parts_->table->setFixedSize(
        width_, std::min(naturalHeight_ + room_, std::max(naturalHeight_, fullHeight_)));
}

void SettingsListView::handleToggle(const std::string& rowID, bool isOn) {
    platform::assertMainThread("SettingsListView::handleToggle");
    const auto found = std::find_if(rows_.begin(), rows_.end(),
                                    [&](const SettingsListRow& row) { return row.id == rowID; });
    // The row may have gone since the cell was filled; the control is then not called.
    if (found == rows_.end()) {
        return;
    }
    // The list's own copy changes first, so it matches the checkbox even when the control answers
    // no new rows.
    found->isOn = isOn;
    found->showsControl = true;
    if (!controls_.setToggle) {
        return;
    }
    const QPointer<Root> weakRoot(parts_->root);
    auto rows = controls_.setToggle(rowID, isOn);
    // The control may have closed the page and ended this object, so no member is touched unless
    // the root still stands.
    if (rows && weakRoot) {
        applyRows(std::move(*rows));
    }
}

std::unique_ptr<QMimeData> SettingsListView::pasteboardWriter(int index) const {
    platform::assertMainThread("SettingsListView::pasteboardWriter");
    // The index counts in rows_, the order now shown. An index out of range, such as -1, or a list
    // that does not reorder yields no data.
    if (!descriptor_.reorders || index < 0 || index >= static_cast<int>(rows_.size())) {
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    // Written as decimal text, so row 3 travels as "3"; acceptDrop reads it back with
    // parseRowIndex.
    data->setData(qText(dragType_), QByteArray::number(index));
    return data;
}

bool SettingsListView::validateDrop(const QObject* source) const {
    platform::assertMainThread("SettingsListView::validateDrop");
    // The source must be this very table. Another list's table is refused, and so is a drag from
    // another program, whose source is null.
    return descriptor_.reorders && source != nullptr && source == parts_->table;
}

// Turns a drop at a gap into a new order of ids and has the control store it. True means the
// control was called; each false leaves rows and control untouched.
bool SettingsListView::acceptDrop(const QMimeData& data, long long dropRow) {
    platform::assertMainThread("SettingsListView::acceptDrop");
    if (!descriptor_.reorders || !controls_.reorder) {
        return false;
    }
    const QString type = qText(dragType_);
    if (!data.hasFormat(type)) {
        return false;
    }
    const std::string text = data.data(type).toStdString();
    if (text.empty()) {
        return false;
    }
    const auto moving = parseRowIndex(text);
    if (!moving) {
        return false;
    }
    // Worked out from the rows as they stand at the drop. None means there is no order to apply,
    // and the drop is refused.
    const auto ids = SettingsListReorder::reorderedIDs(rows_, *moving, dropRow);
    if (!ids) {
        return false;
    }
    const QPointer<Root> weakRoot(parts_->root);
    auto rows = controls_.reorder(*ids);
    // Unlike the toggle, reorder always answers rows, so only the page's survival is checked. The
    // drop counts as accepted even if the page has closed.
    if (weakRoot) {
        applyRows(std::move(rows));
    }
    return true;
}

} // namespace vorlane
