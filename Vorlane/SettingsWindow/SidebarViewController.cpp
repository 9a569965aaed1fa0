/*
 * Builds the sidebar from Qt widgets and keeps three things in step: the outline rows, the search
 * result rows and the data behind them. An outline row carries an index into a flat list of
 * entries, and a result row's number is its index in the last query's results, so lookups go
 * through a bounds check on that number. Typing runs the query, which fills the result rows and
 * switches the stacked pane. Outline changes and opened results leave through two callbacks that
 * may be unset. Key filters sit ahead of the widgets, so the search field and the list can hand
 * the focus to each other.
 */
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/SidebarSelectionPill.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <functional>
#include <utility>

namespace vorlane {

namespace {

// The item data under this role is the row's index into Views::entries, not an id. Rows and that
// vector must be filled together, or a row will stand for another entry.
constexpr int entryRole = Qt::UserRole;

// The lists move their selection with the arrow keys whatever modifiers are held, which would
// take the bar's own shortcuts (a step through the group's windows, a settings step) whenever a
// list has the focus. A press with control, option or command held goes on up, untaken, to the
// window, which offers it to the bar's keys; the lists keep the bare and shifted keys they use.
class ChordsPassBy : public QObject {
public:
    // The list is both the owner of this filter and, through parent(), the one object it acts for,
    // so it goes when the list goes.
    explicit ChordsPassBy(QObject* list) : QObject(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent() || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto held = static_cast<QKeyEvent*>(event)->modifiers();
        // Shift is not in the mask, so Shift+Down stays with the list while Control+Down or
        // Control+Shift+Down passes by.
        if (!(held & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            return false;
        }
        // Both steps are needed. Returning true keeps the list from moving its selection, and the
        // ignored event is what makes Qt offer the key to the parent widget; an accepted one would
        // end here.
        event->ignore();
        return true;
    }
};

// Starts from the application's font, so the family and style follow the desktop and just the size
// differs.
QFont systemFont(double size) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

// An empty query counts as blank, since all_of holds for an empty range. Only ASCII white space is
// looked for, taken byte by byte, so a query holding a non-ASCII space is searched.
bool isBlank(const std::string& query) {
    return std::all_of(query.begin(), query.end(), [](unsigned char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    });
}

// Keys of the search field and of the results list, taken before the widgets' own handling.
class KeyRouter : public QObject {
public:
    explicit KeyRouter(QObject* parent) : QObject(parent) {}

    // Each handler's answer becomes the filter's: true ends the key press there, false lets the
    // widget handle it as usual. An unset handler leaves the key to the widget.
    std::function<bool(int key)> fieldKey;
    std::function<bool(int key)> resultsKey;
    // Compared by address to tell which widget the key was meant for; neither is owned here.
    QObject* field = nullptr;
    QObject* results = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == field && fieldKey) {
            return fieldKey(key);
        }
        if (watched == results && resultsKey) {
            return resultsKey(key);
        }
        return false;
    }
};

// One result's two lines: the row's label, and where it lives.
QWidget* makeResultCell() {
    // Made without a parent, because setItemWidget hands the cell to the list. updateSearch finds
    // the two labels again by their object names, so the names set here and looked up there must
    // stay equal.
    auto* cell = new QWidget;
    cell->setObjectName(QStringLiteral("SearchResultCell"));
    auto* lines = new QVBoxLayout(cell);
    // Room for the selection pill, which runs 8 points beyond the text on either side.
    lines->setContentsMargins(10, 4, 10, 4);
    lines->setSpacing(1);
    auto* control =
        SettingsControlFactory::makePlainLabel("", systemFont(platform::Fonts::kSystemFontSize));
    control->setObjectName(QStringLiteral("controlLabel"));
    auto* path = SettingsControlFactory::makePlainLabel(
        "", systemFont(platform::Fonts::kSmallSystemFontSize));
    path->setObjectName(QStringLiteral("pathLabel"));
    QPalette palette = path->palette();
    // The second line takes the palette's placeholder color as its text color, so it follows the
    // theme without a fixed color.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    path->setPalette(palette);
    lines->addWidget(control);
    lines->addWidget(path);
    return cell;
}

} // namespace

// The raw pointers are to widgets that end up under root through its layouts and the stacked pane,
// so they are valid as long as root is. root itself is a QPointer, which turns null if an
// embedding parent deletes the pane first.
struct SidebarViewController::Views {
    QPointer<QWidget> root;
    QLineEdit* searchField = nullptr;
    QStackedWidget* panes = nullptr;
    QTreeWidget* outline = nullptr;
    QListWidget* results = nullptr;
    QLabel* announcement = nullptr;
    std::vector<SettingsHostModel::Entry> entries; // by the index an item carries
};

SidebarViewController::SidebarViewController(std::shared_ptr<const SettingsHostModel> model,
                                             std::optional<SettingsHostModel::SidebarNodes> nodes)
    : model_(std::move(model)), views_(std::make_unique<Views>()) {
    platform::assertMainThread("SidebarViewController");
    nodes_ = nodes ? std::move(*nodes) : model_->sidebarNodes();

    auto& v = *views_;
    v.root = new QWidget;
    v.root->setObjectName(QStringLiteral("settings.sidebar"));
    auto* layout = new QVBoxLayout(v.root);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(8);

    v.searchField = new QLineEdit;
    v.searchField->setPlaceholderText(QStringLiteral("Search"));
    v.searchField->setAccessibleName(QStringLiteral("Search settings"));
    v.searchField->setClearButtonEnabled(true);
    auto* fieldBand = new QVBoxLayout;
    fieldBand->setContentsMargins(8, 0, 8, 0);
    fieldBand->addWidget(v.searchField);
    layout->addLayout(fieldBand);

    v.outline = new QTreeWidget;
    v.outline->setObjectName(QStringLiteral("SidebarColumn"));
    v.outline->setHeaderHidden(true);
    v.outline->setColumnCount(1);
    v.outline->setSelectionMode(QAbstractItemView::SingleSelection);
    v.outline->setFrameShape(QFrame::NoFrame);
    v.outline->setFont(systemFont(platform::Fonts::kSystemFontSize));
    // Adds a node before its children, so indices run in the order the rows read: a tree A(B, C),
    // D gets 0, 1, 2, 3. The index is taken from the size before the push, which makes it the slot
    // the entry then fills. The function refers to itself and to locals by reference, so it must
    // not outlive the constructor.
    std::function<void(QTreeWidgetItem*, const SettingsHostModel::SidebarNodes&)> add =
        [&](QTreeWidgetItem* parent, const SettingsHostModel::SidebarNodes& children) {
            for (const auto& node : children) {
                auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(v.outline);
                item->setText(0, QString::fromStdString(node->entry().title));
                item->setData(0, entryRole, static_cast<int>(v.entries.size()));
                v.entries.push_back(node->entry());
                add(item, node->children());
            }
        };
    add(nullptr, nodes_);
    v.outline->expandAll();
    if (v.outline->topLevelItemCount() > 0) {
        // Done before currentItemChanged is connected, so this first selection tells nobody; an
        // owner that wants the first entry asks selectedEntryID.
        v.outline->setCurrentItem(v.outline->topLevelItem(0));
    }

    v.outline->installEventFilter(new ChordsPassBy(v.outline));
    v.outline->setItemDelegate(SidebarSelectionPill::make(v.outline));

    v.results = new QListWidget;
    v.results->setObjectName(QStringLiteral("SearchResultColumn"));
    v.results->setAccessibleName(QStringLiteral("Search results"));
    v.results->setSelectionMode(QAbstractItemView::SingleSelection);
    v.results->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    v.results->setFrameShape(QFrame::NoFrame);
    v.results->installEventFilter(new ChordsPassBy(v.results));
    v.results->setItemDelegate(SidebarSelectionPill::make(v.results));

    v.panes = new QStackedWidget;
    v.panes->addWidget(v.outline);
    v.panes->addWidget(v.results);
    v.panes->setCurrentWidget(v.outline);
    layout->addWidget(v.panes, 1);

    // Read by assistive technology when a query's count is announced; never drawn.
    v.announcement = new QLabel(v.root);
    v.announcement->setObjectName(QStringLiteral("settings.search.announcement"));
    v.announcement->hide();

    QObject::connect(
        v.outline, &QTreeWidget::currentItemChanged, v.root, [this](QTreeWidgetItem* current) {
            if (!current || !onSelect) {
                return;
            }
            // The index is checked before use because it comes from item data. The callback gets a
            // reference into the entries list, so an owner that keeps the entry should copy it.
            const int index = current->data(0, entryRole).toInt();
            if (index >= 0 && static_cast<std::size_t>(index) < views_->entries.size()) {
                onSelect(views_->entries[static_cast<std::size_t>(index)]);
            }
        });
    QObject::connect(v.searchField, &QLineEdit::textChanged, v.root,
                     [this](const QString& text) { updateSearch(text.toStdString()); });
    // A click opens its result on the release, which is when the list tells of the click.
    QObject::connect(v.results, &QListWidget::itemClicked, v.root, [this] {
        if (platform::plantedFault("search-results-ignore-release")) {
            return;
        }
        openSelectedResult();
    });

    auto* keys = new KeyRouter(v.root);
    keys->field = v.searchField;
    keys->results = v.results;
    keys->fieldKey = [this](int key) {
        auto& views = *views_;
        switch (key) {
        case Qt::Key_Down:
            // Down enters the list on the row already current, or on the first when none is. The
            // key is taken even with no results, so it does nothing further in the field.
            if (!results_.empty()) {
                if (views.results->currentRow() < 0) {
                    views.results->setCurrentRow(0);
                }
                views.results->setFocus(Qt::OtherFocusReason);
            }
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openSelectedResult();
            return true;
        case Qt::Key_Escape:
            if (platform::plantedFault("search-escape-keeps-results")) {
                return true;
            }
            views.searchField->clear();
            // clear() tells of a change only if there was text, so this call brings the outline
            // back even when the results came from updateSearch called in code with the field
            // empty.
            updateSearch("");
            return true;
        default:
            return false;
        }
    };
    keys->resultsKey = [this](int key) {
        switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            openSelectedResult();
            return true;
        case Qt::Key_Escape:
            // Escape here goes back to the field with the query and its results kept; a second
            // Escape, now in the field, clears them.
            views_->searchField->setFocus(Qt::OtherFocusReason);
            return true;
        default:
            return false;
        }
    };
    v.searchField->installEventFilter(keys);
    // Qt runs the filter installed last first, so on the results list this router comes before
    // ChordsPassBy: Return, Enter and Escape are taken here whatever modifiers are held, and the
    // other keys go on to that filter.
    v.results->installEventFilter(keys);
}

SidebarViewController::~SidebarViewController() {
    // Once embedded, the pane belongs to its parent and is left alone. It is deleted here just
    // when nobody took it in, and a pane already gone reads as null.
    if (views_->root && !views_->root->parent()) {
        delete views_->root;
    }
}

QWidget& SidebarViewController::view() const {
    return *views_->root;
}
QWidget& SidebarViewController::searchField() const {
    return *views_->searchField;
}
QWidget& SidebarViewController::outline() const {
    return *views_->outline;
}
QWidget& SidebarViewController::resultsList() const {
    return *views_->results;
}

int SidebarViewController::fittingSidebarWidth() {
    auto& v = *views_;
    // A size of its own and a forced layout give the rows real positions even before the pane was
    // shown. The pane keeps this size afterwards, until its embedder sizes it.
    v.root->resize(600, 2000);
    v.root->layout()->activate();
    v.outline->doItemsLayout();
    const QFontMetrics metrics(v.outline->font());
    // Item views draw text inside the item's rectangle by this margin, so it is added to each
    // row's left edge.
    const int textMargin = v.outline->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
    int rightEdge = 0;
    for (QTreeWidgetItemIterator it(v.outline); *it; ++it) {
        const QRect rect = v.outline->visualItemRect(*it);
        const QPoint left = v.outline->viewport()->mapTo(v.outline, rect.topLeft());
        // The left edge includes the indentation, so a short label deep in the tree can decide the
        // width. A row starting at 40 with a margin of 3 and a text 120 wide reaches 163; with a
        // scroll bar of 14 and the trailing room of 8 the answer is 185.
        rightEdge =
            std::max(rightEdge, left.x() + textMargin + metrics.horizontalAdvance((*it)->text(0)));
    }
    const int scroller = platform::plantedFault("sidebar-fitting-width-without-scroller")
                             ? 0
                             : v.outline->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return rightEdge + scroller + trailingRoom;
}

void SidebarViewController::selectEntry(const std::string& id) {
    auto& v = *views_;
    v.outline->expandAll();
    for (QTreeWidgetItemIterator it(v.outline); *it; ++it) {
        const int index = (*it)->data(0, entryRole).toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < v.entries.size() &&
            v.entries[static_cast<std::size_t>(index)].id == id) {
            // Moving to another row reaches onSelect like a click does, while a row that is
            // already current raises no change. An id that no row has leaves the selection as it
            // was, though the tree has been expanded.
            v.outline->setCurrentItem(*it);
            v.outline->scrollToItem(*it);
            return;
        }
    }
}

std::optional<std::string> SidebarViewController::selectedEntryID() const {
    auto* current = views_->outline->currentItem();
    // Qt keeps the current item apart from the selection, so a row can be current without being
    // selected; that counts as no selection here.
    if (!current || !current->isSelected()) {
        return std::nullopt;
    }
    const int index = current->data(0, entryRole).toInt();
    if (index < 0 || static_cast<std::size_t>(index) >= views_->entries.size()) {
        return std::nullopt;
    }
    return views_->entries[static_cast<std::size_t>(index)].id;
}

std::string SidebarViewController::announcementText(std::size_t count) {
    if (count == 0) {
        return "No settings found";
    }
    if (count == 1) {
        return "1 setting found";
    }
    return std::to_string(count) + " settings found";
}

void SidebarViewController::updateSearch(const std::string& query) {
    platform::assertMainThread("SidebarViewController::updateSearch");
    auto& v = *views_;
    // Replaced before the rows are touched, and the rows are then brought to the same count and
    // order. openSelectedResult relies on row n showing results_[n].
    results_ = model_->searchResults(query);
    const bool blank = isBlank(query);
    v.panes->setCurrentWidget(blank ? static_cast<QWidget*>(v.outline) : v.results);

    // Rows are reused from one keystroke to the next: only their texts change, and only the
    // rows beyond the last query's count are made or dropped.
    while (v.results->count() > static_cast<int>(results_.size())) {
        // takeItem gives the item up to the caller, hence the delete. Going from 5 results to 3
        // drops rows 4 and 3; going from 3 to 5 makes rows 3 and 4 below.
        delete v.results->takeItem(v.results->count() - 1);
    }
    for (std::size_t index = 0; index < results_.size(); ++index) {
        const auto& result = results_[index];
        auto* item = v.results->item(static_cast<int>(index));
        if (!item) {
            // Constructing the item with the list appends it. The rows before it exist by now, so
            // it lands at exactly this index.
            item = new QListWidgetItem(v.results);
            item->setSizeHint(QSize(0, resultRowHeight));
            v.results->setItemWidget(item, makeResultCell());
        }
        // The visible texts live in the cell's labels, not in the item, so the item is given a
        // text of its own for assistive technology.
        item->setData(Qt::AccessibleTextRole, QString::fromStdString(result.path()));
        auto* cell = v.results->itemWidget(item);
        cell->findChild<QLabel*>(QStringLiteral("controlLabel"))
            ->setText(QString::fromStdString(result.rowLabel));
        cell->findChild<QLabel*>(QStringLiteral("pathLabel"))
            ->setText(
                QString::fromStdString(result.destinationTitle + " > " + result.sectionTitle));
    }

    if (blank) {
        return;
    }
    if (!results_.empty()) {
        // Each new query starts from its first result, so Return in the field opens the top match
        // without a step into the list.
        v.results->setCurrentRow(0);
    }
    const auto text = QString::fromStdString(announcementText(results_.size()));
    // The name is set before the event goes out, because the event carries no text itself: a
    // screen reader answers it by reading the label's name.
    v.announcement->setAccessibleName(text);
    QAccessibleEvent announced(v.announcement, QAccessible::Alert);
    QAccessible::updateAccessibility(&announced);
}

void SidebarViewController::openSelectedResult() {
    const int row = views_->results->currentRow();
    // A list without a current row reports -1. The callback receives a reference into results_,
    // which the next query replaces, so a handler that keeps the result or starts a search should
    // copy it first.
    if (row < 0 || static_cast<std::size_t>(row) >= results_.size() || !onSelectResult) {
        return;
    }
    onSelectResult(results_[static_cast<std::size_t>(row)]);
}

void SidebarViewController::reloadOutline() {
    platform::assertMainThread("SidebarViewController::reloadOutline");
    auto& v = *views_;
    if (platform::plantedFault("sidebar-reload-rebuilds-rows")) {
        // The fault: a reload that makes every row anew, so what was open closes.
        v.outline->clear();
        v.entries.clear();
        std::function<void(QTreeWidgetItem*, const SettingsHostModel::SidebarNodes&)> add =
            [&](QTreeWidgetItem* parent, const SettingsHostModel::SidebarNodes& children) {
                for (const auto& node : children) {
                    auto* item =
                        parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(v.outline);
                    item->setText(0, QString::fromStdString(node->entry().title));
                    item->setData(0, entryRole, static_cast<int>(v.entries.size()));
                    v.entries.push_back(node->entry());
                    add(item, node->children());
                }
            };
        add(nullptr, nodes_);
        return;
    }
    // The rows were made from these nodes in this order, so the n-th row under a row is the n-th
    // child of its node.
    std::function<void(QTreeWidgetItem*, const SettingsHostModel::SidebarNodes&)> refresh =
        [&](QTreeWidgetItem* parent, const SettingsHostModel::SidebarNodes& children) {
            for (std::size_t index = 0; index < children.size(); ++index) {
                const int row = static_cast<int>(index);
                auto* item = parent ? parent->child(row) : v.outline->topLevelItem(row);
                if (!item) {
                    return;
                }
                // Only the text is written. The row's index, its expansion and the selection stay,
                // so ids are still found through the entries list.
                item->setText(0, QString::fromStdString(children[index]->entry().title));
                refresh(item, children[index]->children());
            }
        };
    refresh(nullptr, nodes_);
}

namespace {

QTreeWidgetItem* rowOfEntry(QTreeWidget& outline,
                            const std::vector<SettingsHostModel::Entry>& entries,
                            const std::string& id) {
    // The iterator also visits rows inside closed sections, so an entry is found whether or not it
    // can be seen. With a repeated id the first row in tree order wins.
    for (QTreeWidgetItemIterator it(&outline); *it; ++it) {
        const int index = (*it)->data(0, entryRole).toInt();
        if (index >= 0 && static_cast<std::size_t>(index) < entries.size() &&
            entries[static_cast<std::size_t>(index)].id == id) {
            return *it;
        }
    }
    return nullptr;
}

} // namespace

std::optional<bool> SidebarViewController::isExpanded(const std::string& id) const {
    auto* row = rowOfEntry(*views_->outline, views_->entries, id);
    if (!row) {
        return std::nullopt;
    }
    return row->isExpanded();
}

bool SidebarViewController::setExpanded(const std::string& id, bool expanded) {
    platform::assertMainThread("SidebarViewController::setExpanded");
    auto* row = rowOfEntry(*views_->outline, views_->entries, id);
    if (!row) {
        return false;
    }
    // True means that the row was found, not that its state changed: opening an open row, or one
    // without children, answers true as well.
    row->setExpanded(expanded);
    return true;
}

} // namespace vorlane
