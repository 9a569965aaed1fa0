#include "Vorlane/Presets/SharedConfigImportReviewView.h"

#include "Hosting/SharedConfiguration/SharedConfigText.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace vorlane {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFont systemFont(double size, bool bold = false) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setBold(bold);
    return font;
}

QColor secondaryLabelColor() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

void setTextColor(QWidget& widget, const QColor& color) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::WindowText, color);
    widget.setPalette(palette);
}

// One line cut at its tail to the width it is given, again whenever that width changes; the whole
// text stays its tool tip and accessible name. It asks for at most `preferredWidth` and grows
// with the alert when the user makes it wider.
class TailCutLine final : public QLabel {
public:
    TailCutLine(const std::string& text, const QFont& font, int preferredWidth)
        : whole_(qText(text)), preferredWidth_(preferredWidth) {
        setFont(font);
        setTextFormat(Qt::PlainText);
        setToolTip(whole_);
        setAccessibleName(whole_);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        cut(preferredWidth_);
    }

    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        return {std::min(metrics.horizontalAdvance(whole_) + 1, preferredWidth_), metrics.height()};
    }
    QSize minimumSizeHint() const override { return {0, QFontMetrics(font()).height()}; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        cut(width());
    }

private:
    void cut(int width) { setText(QFontMetrics(font()).elidedText(whole_, Qt::ElideRight, width)); }

    QString whole_;
    int preferredWidth_;
};

QLabel* truncatingLabel(const std::string& text, const QFont& font, int preferredWidth) {
    return new TailCutLine(text, font, preferredWidth);
}

// As wide as it is given and exactly as tall as its lines at that width: what the alert grows by
// goes to the list, never into the gaps between lines.
QSizePolicy widthTakingLines() {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    return policy;
}

// Wraps by words over the width it is given, as many lines as it needs there. Its least size is
// one line: a wrapped label's own least size is its height at its narrowest, which would make
// the list as tall as every line wrapped word by word and scroll over empty room.
class WrappingLine : public QLabel {
public:
    explicit WrappingLine(const std::string& text) : QLabel(qText(text)) {}
    QSize minimumSizeHint() const override {
        return {QLabel::minimumSizeHint().width(), fontMetrics().height()};
    }
};

// Wraps by words over the width the alert gives it, as many lines as it needs.
QLabel* wrappingLabel(const std::string& text, const QFont& font) {
    auto* label = new WrappingLine(text);
    label->setFont(font);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setSizePolicy(widthTakingLines());
    return label;
}

// The title of a part's checkbox, wrapping by words: a click on it clicks the box, as a click on
// a box's own title does.
class BoxTitle final : public WrappingLine {
public:
    BoxTitle(const std::string& text, QCheckBox& box) : WrappingLine(text), box_(&box) {
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
        setTextInteractionFlags(Qt::NoTextInteraction);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && box_ &&
            rect().contains(event->position().toPoint())) {
            box_->click();
        }
        QLabel::mouseReleaseEvent(event);
    }

private:
    QPointer<QCheckBox> box_;
};

} // namespace

struct SharedConfigImportReviewView::Root {
    QPointer<QWidget> widget;
};

std::unique_ptr<SharedConfigImportReviewView>
SharedConfigImportReviewView::make(SharedConfigImportReview review,
                                   SharedConfigImportReviewDetail detail,
                                   SharedConfigPartSelection selection) {
    platform::assertMainThread("SharedConfigImportReviewView::make");
    std::unique_ptr<SharedConfigImportReviewView> view(
        new SharedConfigImportReviewView(std::move(review), detail, std::move(selection)));
    view->buildContent();
    return view;
}

SharedConfigImportReviewView::SharedConfigImportReviewView(SharedConfigImportReview review,
                                                           SharedConfigImportReviewDetail detail,
                                                           SharedConfigPartSelection selection)
    : selection_(std::move(selection)), review_(std::move(review)), detail_(detail),
      root_(std::make_unique<Root>()) {}

SharedConfigImportReviewView::~SharedConfigImportReviewView() {
    // The widget's connections end with it, so no control acts on this view afterwards.
    delete root_->widget.data();
}

QWidget* SharedConfigImportReviewView::view() const {
    return root_->widget.data();
}

void SharedConfigImportReviewView::show(SharedConfigPartSelection selection) {
    selection_ = std::move(selection);
    for (const auto& [id, box] : boxes_) {
        box->setChecked(selection_.checkedIDs().contains(id));
    }
}

void SharedConfigImportReviewView::buildContent() {
    auto* root = new QWidget;
    root->setObjectName(QStringLiteral("sharedConfig.importReview"));
    root_->widget = root;
    auto* outer = new QVBoxLayout(root);
    outer->setSpacing(8);
    outer->setContentsMargins(inset, inset, inset, inset);

    addHeader(*outer);
    for (const auto caption :
         {SharedConfigText::reviewCaption, SharedConfigText::reviewKeepCaption}) {
        auto* label =
            wrappingLabel(std::string(caption), systemFont(platform::Fonts::kSmallSystemFontSize));
        setTextColor(*label, secondaryLabelColor());
        outer->addWidget(label, 0);
    }

    addSelectionButtons(*outer, *root);
    auto* document = buildList(*root);
    scrollView_ = new QScrollArea;
    scrollView_->setObjectName(QStringLiteral("sharedConfig.importReview.scroll"));
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollView_->setWidgetResizable(true);
    scrollView_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    scrollView_->viewport()->setAutoFillBackground(false);
    scrollView_->setWidget(document);
    // At least as large as it first shows, and the part that takes what the alert grows by.
    scrollView_->setMinimumSize(width - 2 * inset, listHeight);
    scrollView_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    scrollView_->resize(width - 2 * inset, listHeight);
    outer->addWidget(scrollView_, 1);

    // It opens at its own size and grows with the alert: the lines take the width it is given.
    root->setMinimumSize(width, height);
    root->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    root->resize(width, height);
    if (platform::plantedFault("review-opens-at-no-size")) {
        // Planted: the review opens with no room, so there is nothing of it to draw.
        root->setMinimumSize(0, 0);
        root->resize(0, 0);
    }
}

void SharedConfigImportReviewView::addHeader(QVBoxLayout& outer) {
    auto words = review_.words();
    if (platform::plantedFault("review-shows-own-words-for-empty-ones")) {
        const auto& own = SharedConfigText::ownWords();
        for (auto [word, ownWord] :
             {std::pair{&words.name, &own.name}, std::pair{&words.author, &own.author},
              std::pair{&words.description, &own.description}}) {
            if (word->empty()) {
                *word = *ownWord;
            }
        }
    }
    headerLines_ = {SharedConfigText::fileNameLine(words), SharedConfigText::fileAuthorLine(words),
                    SharedConfigText::fileDescriptionLine(words)};
    auto* header = new QVBoxLayout;
    header->setSpacing(2);
    header->addWidget(truncatingLabel(headerLines_[0],
                                      systemFont(platform::Fonts::kSystemFontSize, true),
                                      lineWidth),
                      0);
    for (std::size_t i = 1; i < headerLines_.size(); ++i) {
        auto* label = truncatingLabel(headerLines_[i],
                                      systemFont(platform::Fonts::kSmallSystemFontSize), lineWidth);
        setTextColor(*label, secondaryLabelColor());
        header->addWidget(label, 0);
    }
    outer.addLayout(header);
}

void SharedConfigImportReviewView::addSelectionButtons(QVBoxLayout& outer, QWidget& root) {
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    selectAll_ = new QPushButton(qText(std::string(SharedConfigText::selectAllTitle)));
    deselectAll_ = new QPushButton(qText(std::string(SharedConfigText::deselectAllTitle)));
    QObject::connect(selectAll_, &QPushButton::clicked, &root,
                     [this] { show(SharedConfigPartSelection::everything(selection_.parts())); });
    QObject::connect(deselectAll_, &QPushButton::clicked, &root,
                     [this] { show(selection_.deselectingAll()); });
    buttons->addWidget(selectAll_);
    buttons->addWidget(deselectAll_);
    buttons->addStretch(1);
    outer.addLayout(buttons);
}

QWidget* SharedConfigImportReviewView::buildList(QWidget& root) {
    auto* document = new QWidget;
    document->setObjectName(QStringLiteral("sharedConfig.importReview.list"));
    document->setAutoFillBackground(false);
    auto* list = new QVBoxLayout(document);
    list->setSpacing(4);
    list->setContentsMargins(4, 4, 4, 4);
    for (const auto& row : review_.rows()) {
        addPartLine(*list, row, root);
        if (detail_ == SharedConfigImportReviewDetail::partsAndValues) {
            addValueLines(*list, row);
        }
    }
    // A list shorter than the visible area sits at its top.
    list->addStretch(1);
    return document;
}

void SharedConfigImportReviewView::addPartLine(QVBoxLayout& list,
                                               const SharedConfigImportReviewRow& row,
                                               QWidget& root) {
    const std::string line = SharedConfigText::reviewRowLine(
        SharedConfigText::partTitle(row.title, row.parentTitle),
        SharedConfigText::reviewNote(row.changingValues().size(), row.carriesNothing(), row.isHere,
                                     row.bindsKeyCombination));
    rowLines_.push_back(line);
    const auto& offered = selection_.parts();
    const bool isOffered = std::ranges::any_of(
        offered, [&row](const SharedConfigPart& part) { return part.id == row.id; });
    if (isOffered) {
        auto* lineView = new QWidget;
        auto* lineLayout = new QHBoxLayout(lineView);
        lineLayout->setContentsMargins(0, 0, 0, 0);
        lineLayout->setSpacing(4);
        auto* box = new QCheckBox;
        box->setAccessibleName(qText(line));
        box->setChecked(selection_.checkedIDs().contains(row.id));
        auto* title = new BoxTitle(line, *box);
        title->setFont(systemFont(platform::Fonts::kSystemFontSize));
        title->setSizePolicy(widthTakingLines());
        lineView->setSizePolicy(widthTakingLines());
        lineLayout->addWidget(box, 0, Qt::AlignTop);
        lineLayout->addWidget(title, 1);
        const std::string id = row.id;
        QPointer<QCheckBox> weakBox(box);
        QObject::connect(box, &QCheckBox::clicked, &root, [this, id, weakBox] {
            if (weakBox) {
                selection_ = selection_.checking(id, weakBox->isChecked());
            }
        });
        boxes_.emplace(row.id, box);
        list.addWidget(lineView, 0);
        lineViews_.push_back(lineView);
    } else {
        auto* label =
            wrappingLabel(line, systemFont(platform::Fonts::kSystemFontSize, row.changes()));
        list.addWidget(label, 0);
        lineViews_.push_back(label);
    }
}

void SharedConfigImportReviewView::addValueLines(QVBoxLayout& list,
                                                 const SharedConfigImportReviewRow& row) {
    const QFont lineFont = systemFont(platform::Fonts::kSystemFontSize);
    for (const auto& value : row.values) {
        const std::string text =
            SharedConfigText::reviewValueLine(value.name, value.here, value.inFile);
        valueLines_.push_back(text);
        auto* label = truncatingLabel(text, lineFont, lineWidth - valueIndent);
        if (value.here && *value.here == value.inFile) {
            setTextColor(*label, secondaryLabelColor());
        }
        auto* indent = new QWidget;
        auto* indentLayout = new QHBoxLayout(indent);
        indentLayout->setContentsMargins(valueIndent, 0, 0, 0);
        indentLayout->setSpacing(0);
        indentLayout->addWidget(label);
        list.addWidget(indent, 0);
        lineViews_.push_back(label);
    }
}

} // namespace vorlane
