/*
 * Feeds a list of icon names through a case-insensitive filter into a list view, and reports the
 * one name the user settles on. Typing in the search field narrows the filter and marks its first
 * row; a click, an activation or Return then ends in the same function, which hides the dialog
 * before it calls back. Pictures are drawn as the view asks for them and kept by name. The dialog
 * owns the models, the key filter and, through its layout, both widgets, so they all end with it.
 */
#include "Vorlane/Editors/IconChooser.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Images.h"

#include <QDialog>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPixmap>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

#include <algorithm>
#include <map>
#include <utility>

namespace vorlane {
namespace {

// Serves both as the size asked of the theme and as the list's icon size, so the two stay equal.
constexpr int iconSide = 24;

// The names, each drawn as the bar would draw it, only once a row of it comes into view: a theme
// holds thousands of icons.
class IconNamesModel final : public QStringListModel {
public:
    using QStringListModel::QStringListModel;

    // The view asks for the decoration role when it needs a row's picture; the other roles fall
    // through to the plain string list.
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DecorationRole) {
            return QStringListModel::data(index, role);
        }
        const QString name = QStringListModel::data(index, Qt::DisplayRole).toString();
        auto found = drawn_.find(name);
        if (found == drawn_.end()) {
            // A name without a picture is stored with an empty icon as well, so the theme is asked
            // once per name and not at each repaint.
            QIcon icon;
            if (const auto image = platform::Symbols::themeIcon(name.toStdString(), iconSide, 1)) {
                const auto& bitmap = image->bitmap();
                // The QImage only borrows the bitmap's pixels, four bytes each, so a row 24 pixels
                // wide takes 96 bytes. The copy gives the picture its own memory before the bitmap
                // goes out of scope.
                icon = QIcon(QPixmap::fromImage(
                    QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width,
                           bitmap.height, bitmap.width * 4, QImage::Format_ARGB32_Premultiplied)
                        .copy()));
            }
            found = drawn_.emplace(name, icon).first;
        }
        return found->second;
    }

private:
    // Mutable because data() is const. The key is the name and not the row, so pictures already
    // drawn stay right when the list of names is replaced.
    mutable std::map<QString, QIcon> drawn_;
};

QStringList qStrings(const std::vector<std::string>& names) {
    QStringList strings;
    strings.reserve(static_cast<qsizetype>(names.size()));
    for (const auto& name : names) {
        strings << QString::fromStdString(name);
    }
    return strings;
}

// Return and the arrows in the search field act on the list, so the keyboard alone chooses.
class SearchKeys final : public QObject {
public:
    SearchKeys(QListView& list, std::function<void()> chooseMarked)
        : list_(list), chooseMarked_(std::move(chooseMarked)) {}

protected:
    // Runs before the search field sees the event. Returning true keeps the key from the field,
    // even when no row is marked or the list is empty.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return QObject::eventFilter(watched, event);
        }
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            chooseMarked_();
            return true;
        }
        if (key == Qt::Key_Down || key == Qt::Key_Up) {
            const int rows = list_.model()->rowCount();
            if (rows > 0) {
                // No marked row counts as -1, so Down gives 0 and Up gives -2, clamped to 0. With
                // five rows, Down on row 4 gives 5, clamped back to 4.
                const int at = list_.currentIndex().isValid() ? list_.currentIndex().row() : -1;
                const int next = std::clamp(at + (key == Qt::Key_Down ? 1 : -1), 0, rows - 1);
                list_.setCurrentIndex(list_.model()->index(next, 0));
            }
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QListView& list_;
    std::function<void()> chooseMarked_;
};

} // namespace

IconChooser::IconChooser(QWidget& parent, std::vector<std::string> names,
                         std::function<void(const std::string&)> chosen)
    : chosen_(std::move(chosen)), dialog_(new QDialog(&parent)), search_(new QLineEdit),
      list_(new QListView) {
    platform::assertMainThread("IconChooser");
    dialog_->setObjectName(QStringLiteral("customize.iconChooser"));
    dialog_->setWindowTitle(QString::fromLatin1(title));
    dialog_->setFixedSize(width, height);
    search_->setObjectName(QStringLiteral("customize.iconChooser.search"));
    search_->setPlaceholderText(QString::fromLatin1(searchPlaceholder));
    search_->setClearButtonEnabled(true);
    list_->setObjectName(QStringLiteral("customize.iconChooser.list"));
    // The view can then size the rows from one of them; measuring each would ask for every picture
    // and undo the drawing on demand.
    list_->setUniformItemSizes(true);
    list_->setIconSize(QSize(iconSide, iconSide));
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);

    names_ = new IconNamesModel(qStrings(names), dialog_);
    filter_ = new QSortFilterProxyModel(dialog_);
    filter_->setSourceModel(names_);
    filter_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    list_->setModel(filter_);

    auto* layout = new QVBoxLayout(dialog_);
    layout->addWidget(search_);
    layout->addWidget(list_, 1);

    // With the dialog as context object, the connection ends when the dialog does, so the captured
    // pointer is not used after that.
    QObject::connect(search_, &QLineEdit::textChanged, dialog_, [this](const QString& text) {
        // The trimmed text matches anywhere in a name: " Old " finds "folder". Blank text lets
        // every name through.
        filter_->setFilterFixedString(text.trimmed());
        markFirstRow();
    });
    QObject::connect(list_, &QListView::clicked, dialog_, [this](const QModelIndex& index) {
        choose(index.data(Qt::DisplayRole).toString().toStdString());
    });
    QObject::connect(list_, &QListView::activated, dialog_, [this](const QModelIndex& index) {
        choose(index.data(Qt::DisplayRole).toString().toStdString());
    });
    auto* keys = new SearchKeys(*list_, [this] {
        const QModelIndex marked = list_->currentIndex();
        if (marked.isValid()) {
            choose(marked.data(Qt::DisplayRole).toString().toStdString());
        }
    });
    keys->setParent(dialog_);
    search_->installEventFilter(keys);
}

// The dialog is also a child of the parent widget, so the chooser has to be destroyed before that
// widget.
IconChooser::~IconChooser() {
    delete dialog_;
}

// Reads through the filter, so the rows and their order match the view.
std::vector<std::string> IconChooser::shownNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < filter_->rowCount(); ++row) {
        names.push_back(filter_->index(row, 0).data(Qt::DisplayRole).toString().toStdString());
    }
    return names;
}

void IconChooser::open() {
    dialog_->show();
    dialog_->raise();
    dialog_->activateWindow();
    search_->setFocus();
}

void IconChooser::showNames(const std::vector<std::string>& names) {
    platform::assertMainThread("IconChooser.showNames");
    // Replacing the strings resets the model, and the view loses its marked row with it.
    names_->setStringList(qStrings(names));
    // Return then takes the first row the search leaves, as it does after a key of the search.
    if (!search_->text().trimmed().isEmpty()) {
        markFirstRow();
    }
}

void IconChooser::markFirstRow() {
    // Rows are counted in the filter's numbering, which is the one the view uses; a search that
    // matches nothing marks nothing.
    if (filter_->rowCount() > 0) {
        list_->setCurrentIndex(filter_->index(0, 0));
    }
}

void IconChooser::choose(const std::string& name) {
    // A click may be told both as a click and as an activation: the first one chooses.
    if (!dialog_->isVisible()) {
        return;
    }
    // Hidden before the callback runs, so a second signal for the same click stops at the check
    // above, and a callback that opens the chooser again is not undone.
    dialog_->hide();
    if (chosen_) {
        chosen_(name);
    }
}

} // namespace vorlane
