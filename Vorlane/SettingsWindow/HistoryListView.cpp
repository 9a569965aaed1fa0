#include "Vorlane/SettingsWindow/HistoryListView.h"

#include "Hosting/History/HistoryPage.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace vorlane {

namespace {

constexpr int captionWidth = 328;
constexpr int captionLines = 2;
const char* const rowObjectName = "settings.history.row";

QFont systemFont(double size) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

QColor secondaryTextColor(const QWidget& widget) {
    return widget.palette().color(QPalette::PlaceholderText);
}

// The text broken into lines at the width, at most `lines` of them, the last one cut with an
// ellipsis when more text follows. The lines are set out explicitly so the label's fitting size
// is exactly theirs.
QString wrappedText(const QString& text, const QFont& font, int width, int lines) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList shown;
    layout.beginLayout();
    for (int index = 0; index < lines; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        if (index == lines - 1 && line.textStart() + line.textLength() < text.size()) {
            const QFontMetricsF metrics(font);
            shown.push_back(
                metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
        } else {
            shown.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    layout.endLayout();
    return shown.join(QLatin1Char('\n'));
}

// One retained version: a borderless button drawn only by its fill, holding the caption and the
// detail line.
class HistoryRowButton final : public QAbstractButton {
public:
    HistoryRowButton(const HistoryPageProjection::Row& row, bool marked) : id_(row.id) {
        setObjectName(QString::fromLatin1(rowObjectName));
        setText(QString());
        setFixedWidth(HistoryListView::listWidth);
        setFocusPolicy(Qt::StrongFocus);
        if (marked) {
            setAutoFillBackground(true);
            QPalette palette = this->palette();
            palette.setColor(backgroundRole(), HistoryListView::previewFill());
            setPalette(palette);
        }
        auto* stack = new QVBoxLayout(this);
        stack->setContentsMargins(6, 4, 6, 4);
        stack->setSpacing(1);
        const QFont captionFont = systemFont(platform::Fonts::kSystemFontSize);
        auto* caption = new QLabel(wrappedText(QString::fromStdString(row.caption), captionFont,
                                               captionWidth, captionLines));
        caption->setObjectName(QStringLiteral("settings.history.caption"));
        caption->setFont(captionFont);
        caption->setTextInteractionFlags(Qt::NoTextInteraction);
        caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        std::string detailText = row.timestampText;
        if (row.buildBadge) {
            detailText += " \u00B7 " + *row.buildBadge;
        }
        auto* detail = new QLabel(QString::fromStdString(detailText));
        detail->setObjectName(QStringLiteral("settings.history.detail"));
        detail->setFont(systemFont(platform::Fonts::kSmallSystemFontSize));
        detail->setTextInteractionFlags(Qt::NoTextInteraction);
        detail->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = detail->palette();
        palette.setColor(QPalette::WindowText, secondaryTextColor(*detail));
        detail->setPalette(palette);
        stack->addWidget(caption, 0, Qt::AlignLeft);
        stack->addWidget(detail, 0, Qt::AlignLeft);
    }

    QSize sizeHint() const override {
        return {HistoryListView::listWidth, layout()->totalSizeHint().height()};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    bool isMarked() const {
        return autoFillBackground() &&
               palette().color(backgroundRole()) == HistoryListView::previewFill();
    }
    const std::string& id() const { return id_; }

protected:
    // The fill is the widget's background; the labels draw the rest.
    void paintEvent(QPaintEvent*) override {}

private:
    std::string id_;
};

QPushButton* makeButton(const char* title, const char* name) {
    auto* button = new QPushButton(QString::fromUtf8(title));
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

const char* const holderName = "settings.history.list.holder";

// The view's first child, so Qt ends it, and the list with it, before the view's other children.
class ListHolder final : public QObject {
public:
    explicit ListHolder(QWidget& view) : QObject(&view) {
        setObjectName(QString::fromLatin1(holderName));
    }
    // The list is gone from the holder before its teardown starts.
    ~ListHolder() override { list.reset(); }

    std::unique_ptr<HistoryListView> list;
};

} // namespace

HistoryListView& HistoryListView::make(Controls controls) {
    platform::assertMainThread("HistoryListView::make");
    auto* view = new QWidget;
    auto* holder = new ListHolder(*view);
    holder->list.reset(new HistoryListView(std::move(controls)));
    auto& list = *holder->list;
    list.view_ = view;
    list.build();
    return list;
}

HistoryListView* HistoryListView::of(QWidget* view) {
    if (view == nullptr) {
        return nullptr;
    }
    auto* holder =
        view->findChild<ListHolder*>(QString::fromLatin1(holderName), Qt::FindDirectChildrenOnly);
    return holder ? holder->list.get() : nullptr;
}

const QColor& HistoryListView::previewFill() {
    static const QColor fill = [] {
        QColor colour = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
        colour.setAlphaF(0.15F);
        return colour;
    }();
    return fill;
}

HistoryListView::HistoryListView(Controls controls) : controls_(std::move(controls)) {}

void HistoryListView::build() {
    view_->setObjectName(QStringLiteral("settings.history.list"));
    view_->setFixedWidth(listWidth);

    auto* stack = new QVBoxLayout(view_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);

    rowsContainer_ = new QWidget;
    rowsContainer_->setObjectName(QStringLiteral("settings.history.rows"));
    rowsStack_ = new QVBoxLayout(rowsContainer_);
    rowsStack_->setContentsMargins(0, 0, 0, 0);
    rowsStack_->setSpacing(rowSpacing);
    rowsStack_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    scrollView_ = new QScrollArea;
    scrollView_->setObjectName(QStringLiteral("settings.history.scroll"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollView_->setWidgetResizable(true);
    scrollView_->viewport()->setAutoFillBackground(false);
    scrollView_->setWidget(rowsContainer_);
    rowsContainer_->setAutoFillBackground(false);
    scrollView_->setFixedWidth(listWidth);
    scrollView_->setFixedHeight(0);

    emptyLabel_ = new QLabel(QString::fromLatin1(emptyText), rowsContainer_);
    emptyLabel_->hide();
    emptyLabel_->setObjectName(QStringLiteral("settings.history.empty"));
    emptyLabel_->setFont(systemFont(platform::Fonts::kSystemFontSize));
    QPalette palette = emptyLabel_->palette();
    palette.setColor(QPalette::WindowText, secondaryTextColor(*emptyLabel_));
    emptyLabel_->setPalette(palette);

    buttonRow_ = new QWidget;
    buttonRow_->setObjectName(QStringLiteral("settings.history.buttons"));
    buttonRow_->setFixedWidth(listWidth);
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    cancelButton_ = makeButton("Cancel", "settings.history.cancel");
    applyButton_ = makeButton(applyTitle, "settings.history.apply");
    applyButton_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(cancelButton_);
    buttons->addWidget(applyButton_);

    stack->addWidget(scrollView_, 0, Qt::AlignLeft);
    stack->addWidget(buttonRow_, 0, Qt::AlignLeft);

    const QPointer<QWidget> weakView(view_);
    auto& applyTarget = attachActionTarget(*applyButton_, [weakView] {
        if (auto* list = of(weakView.data())) {
            list->apply();
        }
    });
    QObject::connect(applyButton_, &QPushButton::clicked, applyButton_,
                     [&applyTarget] { applyTarget.fire(); });
    auto& cancelTarget = attachActionTarget(*cancelButton_, [weakView] {
        if (auto* list = of(weakView.data())) {
            list->cancel();
        }
    });
    QObject::connect(cancelButton_, &QPushButton::clicked, cancelButton_,
                     [&cancelTarget] { cancelTarget.fire(); });

    reloadRows();
}

HistoryListView::~HistoryListView() {
    platform::assertMainThread("HistoryListView teardown");
    tearingDown_ = true;
    // A preview nobody applied ends with the list.
    if (controls_.revert && !platform::plantedFault(releaseKeepsPreviewFault)) {
        controls_.revert();
    }
}

namespace {

std::vector<HistoryPageProjection::Row> rowsOf(const HistoryListView::Controls& controls) {
    const auto entries = controls.entries ? controls.entries() : std::vector<HistoryEntry>{};
    const auto build = controls.runningBuild ? controls.runningBuild() : std::nullopt;
    const auto parts =
        controls.shareableParts ? controls.shareableParts() : std::vector<SharedConfigPart>{};
    return HistoryPageProjection::rows(entries, build, parts);
}

} // namespace

void HistoryListView::reloadRows() {
    platform::assertMainThread("HistoryListView::reloadRows");
    if (tearingDown_ || view_ == nullptr) {
        return;
    }
    // Where the keyboard focus was in the list: on a row (its version) or on a button.
    QWidget* focused = QApplication::focusWidget();
    const bool focusWasHere = focused != nullptr && view_->isAncestorOf(focused);
    std::optional<std::string> focusedVersion;
    if (const auto* row = dynamic_cast<const HistoryRowButton*>(focused)) {
        focusedVersion = row->id();
    }
    // A row may be reloaded away inside its own click: the old rows go a turn later, and only
    // once the focus has moved to the new ones, so the toolkit never hands the focus on through
    // the page (which would scroll it to whatever control comes next).
    std::vector<QWidget*> leaving;
    while (auto* item = rowsStack_->takeAt(0)) {
        if (auto* view = item->widget()) {
            leaving.push_back(view);
        }
        delete item;
    }
    const auto rows = rowsOf(controls_);
    const auto current = controls_.currentPreviewID ? controls_.currentPreviewID() : std::nullopt;
    if (rows.empty()) {
        rowsStack_->addWidget(emptyLabel_);
        emptyLabel_->show();
        std::erase(leaving, emptyLabel_);
    }
    QPointer<QWidget> weakView(view_);
    HistoryRowButton* focusTarget = nullptr;
    HistoryRowButton* markedRow = nullptr;
    for (const auto& row : rows) {
        auto* button = new HistoryRowButton(row, current == row.id);
        auto& target = attachActionTarget(*button, [weakView, id = row.id] {
            platform::assertMainThread("HistoryListView row");
            auto* list = of(weakView.data());
            if (list == nullptr || !list->controls_.preview) {
                return;
            }
            list->chosenHere_ = id;
            if (list->controls_.preview(id) && of(weakView.data()) == list) {
                list->reloadRows();
            }
        });
        QObject::connect(button, &QAbstractButton::clicked, button, [&target] { target.fire(); });
        rowsStack_->addWidget(button);
        if (view_->isVisible()) {
            button->show();
        }
        if (focusedVersion == row.id) {
            focusTarget = button;
        }
        if (current == row.id) {
            markedRow = button;
            applyButton_->setText(platform::plantedFault(bareApplyTitleFault)
                                      ? QString::fromLatin1(applyTitle)
                                      : QString::fromLatin1("Apply ") +
                                            QString::fromStdString(row.timestampText));
        }
    }
    const bool buttonsHide = !current.has_value();
    if (focusWasHere && focusTarget == nullptr &&
        (focusedVersion || (buttonsHide && buttonRow_->isAncestorOf(focused)))) {
        // The focused row or button goes: the focus stays in the list, on the version shown.
        focusTarget = markedRow;
        if (focusTarget == nullptr && !rows.empty()) {
            focusTarget = dynamic_cast<HistoryRowButton*>(rowsStack_->itemAt(0)->widget());
        }
    }
    if (focusTarget != nullptr && focusTarget->isVisible()) {
        focusTarget->setFocus(Qt::OtherFocusReason);
    }
    for (auto* view : leaving) {
        view->hide();
        if (view != emptyLabel_) {
            view->deleteLater();
        }
    }
    buttonRow_->setHidden(buttonsHide);

    rowsStack_->activate();
    int tallest = -1;
    for (int index = 0; index < rowsStack_->count(); ++index) {
        if (auto* view = rowsStack_->itemAt(index)->widget()) {
            tallest = std::max(tallest, view->sizeHint().height());
        }
    }
    const int cap = tallest < 0 ? emptyCap : (tallest + rowSpacing) * visibleRowCount;
    scrollView_->setFixedHeight(std::min(cap, rowsStack_->sizeHint().height()));
    scrollView_->verticalScrollBar()->setValue(0);
}

void HistoryListView::previewRow(int index) {
    platform::assertMainThread("HistoryListView::previewRow");
    const auto rows = rowsOf(controls_);
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size() || !controls_.preview) {
        return;
    }
    QPointer<QWidget> weakView(view_);
    chosenHere_ = rows[static_cast<std::size_t>(index)].id;
    if (controls_.preview(rows[static_cast<std::size_t>(index)].id) &&
        of(weakView.data()) == this) {
        reloadRows();
    }
}

bool HistoryListView::isRowMarked(int index) const {
    if (index < 0 || index >= rowsStack_->count()) {
        return false;
    }
    const auto* row = dynamic_cast<const HistoryRowButton*>(rowsStack_->itemAt(index)->widget());
    return row != nullptr && row->isMarked();
}

std::vector<QWidget*> HistoryListView::rowViews() const {
    std::vector<QWidget*> views;
    for (int index = 0; index < rowsStack_->count(); ++index) {
        if (auto* view = rowsStack_->itemAt(index)->widget()) {
            views.push_back(view);
        }
    }
    return views;
}

void HistoryListView::apply() {
    platform::assertMainThread("HistoryListView apply");
    auto current = controls_.currentPreviewID ? controls_.currentPreviewID() : std::nullopt;
    if (current && chosenHere_ && platform::plantedFault(historyListApplyOwnRowFault)) {
        current = chosenHere_;
    }
    if (!current || !controls_.commit) {
        return;
    }
    QPointer<QWidget> weakView(view_);
    if (controls_.commit(*current) && of(weakView.data()) == this) {
        reloadRows();
    }
}

void HistoryListView::cancel() {
    platform::assertMainThread("HistoryListView cancel");
    QPointer<QWidget> weakView(view_);
    if (controls_.revert) {
        controls_.revert();
    }
    if (of(weakView.data()) == this) {
        reloadRows();
    }
}

} // namespace vorlane
