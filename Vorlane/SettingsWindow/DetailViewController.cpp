/*
 * Draws one settings page at a time inside a scroll pane that is made once and refilled for each
 * page. A build turns the sections into form rows and controls, swaps them in for the old ones and
 * records the row controls by extension and key, which is how the reveal, focus and visibility
 * calls find them. When a control writes a value that other rows' conditions depend on, the page
 * is rebuilt from a shared copy of its arguments, then scrolled back with that control in view.
 * Resizes of the pane share its spare height among the page's lists.
 */
#include "Vorlane/SettingsWindow/DetailViewController.h"

#include "Hosting/Settings/SettingsFormLayout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/SettingsFormGridView.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>

namespace vorlane {

// The two hashes are mixed unevenly, so the order of the parts matters. A plain exclusive or would
// give the same result for a swapped pair, and zero whenever both parts are equal.
std::size_t OwnedSettingsKeyHash::operator()(const OwnedSettingsKey& key) const {
    const std::size_t first = std::hash<std::string>{}(key.extensionID);
    const std::size_t second = std::hash<std::string>{}(key.key);
    return first ^ (second + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

// The pane can be embedded in a parent that deletes it before the controller ends. The guarded
// pointers turn null then, which is why the methods test them before use.
struct DetailViewController::Content {
    QPointer<QScrollArea> pane;
    QPointer<QWidget> view;
    QPointer<QObject> wheelFilter;
    QPointer<QObject> resizeFilter;
    // True while fitListsToPane runs. Its layout passes can resize the viewport, and the resize
    // filter would otherwise call it again halfway through.
    bool fittingLists = false;
};

namespace {

// Fits the page's lists to the pane whenever the pane's visible part changes size.
class PaneResizeFits final : public QObject {
public:
    // The filter is a child of the pane, and an embedded pane can outlive the controller. The weak
    // pointer lets a late resize find nothing to do, and it does not keep the controller alive.
    PaneResizeFits(QObject* parent, std::weak_ptr<DetailViewController> detail)
        : QObject(parent), detail_(std::move(detail)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            if (const auto detail = detail_.lock()) {
                detail->fitListsToPane();
            }
        }
        // The event is only observed; returning false lets the viewport handle its own resize as
        // usual.
        return false;
    }

private:
    std::weak_ptr<DetailViewController> detail_;
};

// A wheel turned over a pop-up, a slider or a number box that the user has not chosen (it has
// no keyboard focus) scrolls the page instead of changing the setting under the pointer.
class WheelPassesUnchosenControls final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Wheel) {
            return false;
        }
        auto* control = qobject_cast<QWidget*>(watched);
        if (control == nullptr || control->hasFocus()) {
            return false;
        }
        // Handled here and ignored: the toolkit hands the wheel on to the control's parents.
        event->ignore();
        return true;
    }
};

// Wheels over the page's value controls reach the pane unless the control was chosen, and a
// wheel never gives a control the focus.
void letWheelsScrollThePage(QWidget& view, QObject& filter) {
    // The search covers all descendants, so value controls nested inside rows are reached too.
    // QScrollBar is itself a QAbstractSlider, so it has to be skipped before the type test below.
    for (auto* control : view.findChildren<QWidget*>()) {
        // A scroll bar of a list inside the page scrolls that list, as it should.
        if (qobject_cast<QScrollBar*>(control) != nullptr) {
            continue;
        }
        if (qobject_cast<QComboBox*>(control) || qobject_cast<QAbstractSlider*>(control) ||
            qobject_cast<QAbstractSpinBox*>(control)) {
            // StrongFocus still allows focus by tab and by click but not by wheel. With
            // WheelFocus, turning the wheel could give the control the focus that makes the filter
            // step aside, and the setting would change.
            if (control->focusPolicy() == Qt::WheelFocus) {
                control->setFocusPolicy(Qt::StrongFocus);
            }
            // Removing first means a control carries the filter once, even if this runs again over
            // the same widgets.
            control->removeEventFilter(&filter);
            control->installEventFilter(&filter);
        }
    }
}

QFont systemFont(double size, QFont::Weight weight = QFont::Normal) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    font.setWeight(weight);
    return font;
}

// What a render and every rebuild it causes share: the page and the callbacks, held by value.
struct PageArguments {
    std::string pageID;
    std::string title;
    std::vector<OwnedSettingsSection> sections;
    SettingsPage defaultsPage;
    // A write to one of these keys rebuilds the page; a write to another key leaves the page as it
    // is.
    OwnedSettingsKeySet controllingKeys;
    SettingsControlFactory::Reader read;
    SettingsControlFactory::RowWriter write;
    SettingsControlFactory::CustomViewMaker customView;
    SettingsControlFactory::ListViewMaker listView;
};

using Controls = std::unordered_map<OwnedSettingsKey, QWidget*, OwnedSettingsKeyHash>;

// An override wins over the store. During a rebuild it carries the value just written, so
// conditions and controls agree on it even if the store does not return it yet.
std::optional<std::string> readThrough(const PageArguments& page,
                                       const OwnedSettingsOverrides& overrides,
                                       const std::string& extensionID, const std::string& key) {
    const auto found = overrides.find({extensionID, key});
    if (found != overrides.end()) {
        return found->second;
    }
    return page.read(extensionID, key);
}

// The values the conditions read, by bare key: a later section's value for a key replaces an
// earlier one, and a later section with nothing keeps it.
std::shared_ptr<std::unordered_map<std::string, std::string>>
conditionValues(const PageArguments& page, const OwnedSettingsOverrides& overrides) {
    // Keys are stored without their extension. If section A reads "on" for a key and a later
    // section B reads "off", the conditions see "off"; if B reads nothing, "on" stays.
    auto current = std::make_shared<std::unordered_map<std::string, std::string>>();
    for (const auto& owned : page.sections) {
        for (const auto& row : owned.section.rows) {
            platform::assertMainThread("DetailViewController row");
            if (const auto& condition = row.visibility()) {
                for (const auto& key : condition->controllingKeys()) {
                    if (auto value = readThrough(page, overrides, owned.extensionID, key)) {
                        (*current)[key] = std::move(*value);
                    }
                }
            }
        }
    }
    return current;
}

// A matrix: its column titles in a header row, then a row of pickers per matrix row, each
// column as wide as its widest option.
void appendMatrixRows(std::vector<SettingsFormGridView::FormRow>& formRows,
                      const SettingsMatrix& matrix, const std::string& owner,
                      const SettingsControlFactory::Reader& reader,
                      const SettingsControlFactory::RowWriter& writer) {
    // There is one width per column title, and the header and the data rows use the same list, so
    // title n lines up with picker n in each row.
    const auto widths = DetailViewController::matrixColumnWidths(matrix);
    std::vector<QWidget*> titles;
    for (const auto& columnTitle : matrix.columnTitles) {
        auto* label = SettingsControlFactory::makePlainLabel(
            columnTitle, systemFont(platform::Fonts::kSmallSystemFontSize, QFont::DemiBold));
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        label->setPalette(palette);
        titles.push_back(label);
    }
    formRows.emplace_back(SettingsFormGridView::MatrixHeader{
        DetailViewController::makeFixedWidthRow(titles, widths)});
    for (const auto& matrixRow : matrix.rows) {
        std::vector<QWidget*> cells;
        for (const auto& cell : matrixRow.cells) {
            platform::assertMainThread("DetailViewController matrix cell");
            auto* picker = SettingsControlFactory::makePicker(cell, owner, reader, writer);
            // The visible texts are the row label and the column title, so the cell's own label is
            // given to assistive tools as the picker's name.
            picker->setAccessibleName(QString::fromStdString(cell.label));
            cells.push_back(picker);
        }
        formRows.emplace_back(SettingsFormGridView::MatrixData{
            matrixRow.label, DetailViewController::makeFixedWidthRow(cells, widths)});
    }
}

} // namespace

// The pane and its content view are made once, and later pages come and go as children of that
// view. The resize filter has to wait for the first build, because weak_from_this yields nothing
// until a shared pointer owns the controller.
DetailViewController::DetailViewController() : content_(std::make_unique<Content>()) {
    content_->pane = new QScrollArea;
    content_->pane->setObjectName(QStringLiteral("settings.detail"));
    content_->pane->setFrameShape(QFrame::NoFrame);
    content_->pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_->pane->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content_->pane->setWidgetResizable(true);
    // The page never moves sideways: a page a little wider than the pane (a fixed-width list
    // beside a long label) is cut on its trailing side, and neither a control taking the focus
    // nor a sideways wheel shifts its labels out of view.
    auto* sideways = content_->pane->horizontalScrollBar();
    // setRange emits rangeChanged again, this time with a maximum of 0, so the test on the maximum
    // ends the recursion after one step.
    QObject::connect(sideways, &QScrollBar::rangeChanged, sideways, [sideways](int, int maximum) {
        if (maximum != 0) {
            sideways->setRange(0, 0);
        }
    });
    content_->view = new QWidget;
    content_->view->setObjectName(QStringLiteral("settings.detail.content"));
    // The scroll area takes ownership of the view, and the wheel filter is the view's child, so
    // deleting the pane ends all three.
    content_->pane->setWidget(content_->view);
    content_->wheelFilter = new WheelPassesUnchosenControls(content_->view);
}

// The shared owner is needed for weak_from_this, on which the write follow-up and the resize
// filter both depend.
std::shared_ptr<DetailViewController> DetailViewController::make() {
    return std::shared_ptr<DetailViewController>(new DetailViewController());
}

DetailViewController::~DetailViewController() {
    // Embedded, the pane belongs to its parent; alone, to this controller.
    if (content_->pane && !content_->pane->parent()) {
        delete content_->pane;
    }
}

void DetailViewController::setDetachedPaneSize(int width, int height) {
    content_->pane->setGeometry(0, 0, width, height);
}

// Prepares a pane that no window shows for a picture. It fills the background with the
// application's window color and runs the layouts directly, since layouts otherwise wait for
// events that a hidden widget may not get.
void DetailViewController::layOutDetachedPane() {
    QPalette palette = content_->pane->palette();
    palette.setColor(QPalette::Window, QApplication::palette().color(QPalette::Window));
    content_->pane->setPalette(palette);
    content_->pane->setAutoFillBackground(true);
    // The view can be null here, so each pointer is tested inside the loop.
    for (QWidget* widget : {static_cast<QWidget*>(content_->pane.data()), content_->view.data()}) {
        if (widget && widget->layout()) {
            widget->layout()->activate();
        }
    }
    // A null receiver delivers the pending layout requests of every object, including widgets
    // nested deep in the page.
    QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

std::optional<std::vector<std::uint8_t>> DetailViewController::detachedPanePNG() const {
    platform::assertMainThread("DetailViewController::detachedPanePNG");
    if (!content_->pane) {
        return std::nullopt;
    }
    // grab() renders the widget into a pixmap without its being on screen. A pane with no area
    // gives a null pixmap, which is answered as no picture.
    const QPixmap picture = content_->pane->grab();
    if (picture.isNull()) {
        return std::nullopt;
    }
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

// The pane must still exist: the reference comes from a guarded pointer that is null once a parent
// has deleted the pane.
QWidget& DetailViewController::paneView() const {
    return *content_->pane;
}

QWidget& DetailViewController::contentView() const {
    return *content_->view;
}

void DetailViewController::showPlaceholder(const std::string& title, const std::string& message) {
    platform::assertMainThread("DetailViewController::showPlaceholder");
    clearContent();
    // With no page recorded, the next build counts as a new page and opens at its top, even if it
    // is the page that was shown before the placeholder.
    renderedPageID_.clear();
    auto* view = content_->view.data();
    if (!view) {
        return;
    }
    // A widget accepts a new layout only when it has none, so this depends on clearContent having
    // deleted the old one.
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(
        SettingsFormGridView::leadingInset, SettingsFormGridView::titleTopInset,
        SettingsFormGridView::trailingInset, SettingsFormGridView::bottomInset);
    layout->setSpacing(8);
    auto* heading = SettingsControlFactory::makePlainLabel(
        title, systemFont(SettingsFormGridView::titleFontSize, QFont::Medium));
    heading->setObjectName(QStringLiteral("settings.form.title"));
    auto* text = SettingsControlFactory::makePlainLabel(
        message, systemFont(platform::Fonts::kSystemFontSize));
    text->setObjectName(QStringLiteral("settings.placeholder.message"));
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
    text->setPalette(palette);
    layout->addWidget(heading, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(text, 0, Qt::AlignLeft | Qt::AlignTop);
    // The stretch takes the remaining height, which keeps the heading and the message together at
    // the top.
    layout->addStretch(1);
    SettingsFormGridView::showAddedViews(*view);
}

namespace {

// The control itself when it takes focus, else the first of its descendants that does, depth
// first in order.
QWidget* firstFocusable(QWidget& view) {
    // A disabled or unfocusable container is not chosen itself, but its children are still
    // searched. The result is null when nothing in the subtree qualifies.
    if (view.focusPolicy() != Qt::NoFocus && view.isEnabled()) {
        return &view;
    }
    for (auto* child : view.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (auto* found = firstFocusable(*child)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

// Scrolls no further than needed to show the control with its margin, then gives it the focus. A
// key with no recorded control changes nothing.
void DetailViewController::revealControl(const std::string& extensionID, const std::string& key) {
    platform::assertMainThread("DetailViewController::revealControl");
    const auto found = controls_.find({extensionID, key});
    auto* pane = content_->pane.data();
    auto* view = content_->view.data();
    if (found == controls_.end() || !pane || !view) {
        return;
    }
    auto* control = found->second;
    // Positions are read only after this, because a page just built or resized can still hold old
    // frames.
    layOutAtPaneWidth();
    const int top = control->mapTo(view, QPoint(0, 0)).y() - revealMargin;
    const int bottom = control->mapTo(view, QPoint(0, control->height())).y() + revealMargin;
    const int visible = pane->viewport()->height();
    auto* scroller = pane->verticalScrollBar();
    int offset = scroller->value();
    if (platform::plantedFault("search-landing-skips-scroll")) {
        // Planted: the control stays wherever the page was scrolled.
    } else if (top < offset) {
        // Above the visible part, the control's top sets the offset: with offset 300 and a top of
        // 100 after the margin, the page scrolls to 100.
        offset = top;
    } else if (bottom > offset + visible) {
        // Below the visible part, the bottom sets the offset: with 400 visible from offset 0 and a
        // bottom of 650 after the margin, the page scrolls to 250.
        offset = bottom - visible;
    }
    scroller->setValue(offset);
    if (auto* focus = firstFocusable(*control); focus && control->window()) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

// Brings the page's frames and the scroll range up to date at once, without waiting for the event
// loop. Code that maps positions or sets the scroll value calls this first.
void DetailViewController::layOutAtPaneWidth() {
    auto* pane = content_->pane.data();
    auto* view = content_->view.data();
    if (!pane || !view) {
        return;
    }
    // Frames are current only once the page is laid out at the pane's width.
    view->resize(pane->viewport()->width(),
                 std::max(view->sizeHint().height(), pane->viewport()->height()));
    if (auto* layout = view->layout()) {
        layout->activate();
    }
    // The range is set by hand so that a setValue right after it is not clamped to the old one. A
    // view 900 high in a viewport of 400 gives a maximum of 500; a page that fits gives 0.
    pane->verticalScrollBar()->setRange(0,
                                        std::max(0, view->height() - pane->viewport()->height()));
}

int DetailViewController::scrollOffset() const {
    return content_->pane ? content_->pane->verticalScrollBar()->value() : 0;
}

void DetailViewController::scrollTo(int offset) {
    platform::assertMainThread("DetailViewController::scrollTo");
    // The scroll bar clamps values to its range, so an offset given before this layout could be
    // cut to fit the earlier page.
    layOutAtPaneWidth();
    if (content_->pane) {
        content_->pane->verticalScrollBar()->setValue(offset);
    }
}

// Moves the keyboard focus without setting the scroll position; revealControl is the call that
// does both.
void DetailViewController::focusControl(const std::string& extensionID, const std::string& key) {
    platform::assertMainThread("DetailViewController::focusControl");
    const auto found = controls_.find({extensionID, key});
    if (found == controls_.end()) {
        return;
    }
    if (auto* focus = firstFocusable(*found->second); focus && found->second->window()) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

// Goes by the frames of the last layout and runs none itself. A partial overlap counts: at offset
// 200 with 400 visible, a control at 590 that is 30 high is visible, while one starting at 600 is
// not.
bool DetailViewController::isControlVisible(const std::string& extensionID,
                                            const std::string& key) const {
    const auto found = controls_.find({extensionID, key});
    auto* pane = content_->pane.data();
    auto* view = content_->view.data();
    if (found == controls_.end() || !pane || !view) {
        return false;
    }
    const QRect bounds(found->second->mapTo(view, QPoint(0, 0)), found->second->size());
    const QRect shown(0, pane->verticalScrollBar()->value(), view->width(),
                      pane->viewport()->height());
    return bounds.intersects(shown);
}

void DetailViewController::clearContent() {
    auto* view = content_->view.data();
    if (!view) {
        return;
    }
    // A control of the old page that holds the keyboard lets it go first: hidden with the
    // focus, it would hand it on to the next control, and the pane would scroll down the page
    // after it, one control at a time.
    if (QWidget* focus = QApplication::focusWidget(); focus && view->isAncestorOf(focus)) {
        focus->clearFocus();
    }
    // Only widgets are collected, so the wheel filter, a plain QObject child of the view, survives
    // for the next page.
    const auto children = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (auto* child : children) {
        child->hide();
        // Detaching at once keeps the old widgets out of the next page's searches and layout.
        // Deletion waits for the event loop, because a rebuild can run inside the signal of one of
        // these controls, and deleting the sender there would break its return.
        child->setParent(nullptr);
        child->deleteLater();
    }
    // This frees the layout and its items but not the widgets, and lets the view accept the next
    // page's layout.
    delete view->layout();
    // The map holds plain pointers, so it must be emptied before the deferred deletions leave them
    // dangling.
    controls_.clear();
}

// Pairs each condition's key with the extension of the section that holds the row. If a row of "a"
// depends on "mode", only a write of "mode" by "a" matches, not one by "b". Repeated pairs
// collapse, and rows without a condition add nothing.
OwnedSettingsKeySet
DetailViewController::controllingKeys(const std::vector<OwnedSettingsSection>& sections) {
    OwnedSettingsKeySet keys;
    for (const auto& owned : sections) {
        for (const auto& row : owned.section.rows) {
            if (const auto& condition = row.visibility()) {
                for (const auto& key : condition->controllingKeys()) {
                    keys.insert({owned.extensionID, key});
                }
            }
        }
    }
    return keys;
}

// The row takes the views as its children and is returned without a parent, so the caller must
// place it. Views past the end of `widths` keep their natural width, and the trailing stretch
// packs the cells to the leading side.
QWidget* DetailViewController::makeFixedWidthRow(const std::vector<QWidget*>& views,
                                                 const std::vector<int>& widths) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(fixedWidthRowSpacing);
    for (std::size_t index = 0; index < views.size(); ++index) {
        if (index < widths.size()) {
            views[index]->setFixedWidth(widths[index]);
        }
        layout->addWidget(views[index], 0, Qt::AlignVCenter);
    }
    layout->addStretch(1);
    return row;
}

std::vector<int> DetailViewController::matrixColumnWidths(const SettingsMatrix& matrix) {
    const QFontMetricsF metrics(systemFont(platform::Fonts::kSystemFontSize));
    std::vector<int> widths;
    for (std::size_t column = 0; column < matrix.columnTitles.size(); ++column) {
        platform::assertMainThread("DetailViewController matrix column");
        double widest = 0;
        for (const auto& row : matrix.rows) {
            // Rows may have fewer cells than there are titles, and the missing ones are skipped.
            if (column < row.cells.size()) {
                for (const auto& option : row.cells[column].options) {
                    widest = std::max(
                        widest, metrics.horizontalAdvance(QString::fromStdString(option.label)));
                }
            }
        }
        // Rounding up keeps the widest label from losing a fraction of a pixel: 41.2 becomes 42
        // before the fixed extra is added. A column with no options gets that extra alone.
        widths.push_back(static_cast<int>(std::ceil(widest)) + matrixColumnChrome);
    }
    return widths;
}

// Works out the shown rows, makes their controls, then replaces the old page and records what is
// now shown. A non-empty `overrides` supplies values that take precedence over the store for this
// build. It can run from inside a control of the very page it replaces.
void DetailViewController::buildExtensionPage(
    const std::string& pageID, const std::string& title,
    const std::vector<OwnedSettingsSection>& sections, const SettingsPage& defaultsPage,
    const OwnedSettingsOverrides& overrides, const OwnedSettingsKeySet& controllingKeys,
    const SettingsControlFactory::Reader& read, const SettingsControlFactory::RowWriter& write,
    const SettingsControlFactory::CustomViewMaker& customView,
    const SettingsControlFactory::ListViewMaker& listView) {
    platform::assertMainThread("DetailViewController::buildExtensionPage");
    // The closures below outlive this call, so they share one constant copy of the arguments. In a
    // rebuild the references passed in point into the copy held by the page being replaced.
    auto page = std::make_shared<const PageArguments>(PageArguments{
        pageID, title, sections, defaultsPage, controllingKeys, read, write, customView, listView});

    const auto current = conditionValues(*page, overrides);
    const SettingsFormLayout::ValueForKey valueForKey =
        [current](const std::string& key) -> std::optional<std::string> {
        const auto found = current->find(key);
        return found == current->end() ? std::nullopt : std::optional<std::string>(found->second);
    };

    const auto layoutPage = SettingsSectionOwnership::page(pageID, title, sections);
    const auto items = SettingsFormLayout::items(layoutPage, defaultsPage, valueForKey);

    // `overrides` is captured by copy because a rebuild passes a temporary, while the controls may
    // use this reader long after the call.
    const SettingsControlFactory::Reader reader = [page, overrides](const std::string& extensionID,
                                                                    const std::string& key) {
        return readThrough(*page, overrides, extensionID, key);
    };
    // The controls hold the writer, and the controller holds the pane they sit in. A strong
    // pointer here would close a cycle and keep the controller from ending.
    const std::weak_ptr<DetailViewController> weakSelf = weak_from_this();
    // The controls edit the settings port itself; the page only follows up once a value other
    // rows hang on is written. Rebuilding runs inside the control's own action; the value just
    // written rides along as the one override, whatever the store answers by then.
    SettingsControlFactory::RowWriter writer = page->write;
    writer.didWrite = [page, weakSelf](const std::string& extensionID, const std::string& key,
                                       const std::string& value) {
        // The caller's own follow-up runs first, for every key, before anything on the page is
        // replaced.
        if (page->write.didWrite) {
            page->write.didWrite(extensionID, key, value);
        }
        const OwnedSettingsKey owned{extensionID, key};
        if (!page->controllingKeys.contains(owned)) {
            return;
        }
        // Locking comes after the caller's follow-up, which might have ended the controller. The
        // lock then keeps it alive through the whole rebuild.
        const auto self = weakSelf.lock();
        if (!self) {
            return;
        }
        // The page is rebuilt under the pointer: it stays where it was scrolled, and the
        // control just used stays in view with the focus, as if it had never been replaced.
        const int offset =
            self->content_->pane ? self->content_->pane->verticalScrollBar()->value() : 0;
        // The original write is passed on, not the wrapped one, so each rebuild adds exactly one
        // wrapper. Passing `writer` would stack them, and one edit would rebuild the page once per
        // layer. The override list is also new each time and holds just the latest value.
        self->buildExtensionPage(page->pageID, page->title, page->sections, page->defaultsPage,
                                 {{owned, value}}, page->controllingKeys, page->read, page->write,
                                 page->customView, page->listView);
        self->keepControlInView(owned, offset);
    };
    const SettingsControlFactory::LabelMaker makeFormLabel = [](const std::string& text,
                                                                const QFont& font) {
        return SettingsControlFactory::makePlainLabel(text, font);
    };

    // Uses the same values and defaults that the item list was made with, so both judge a row's
    // condition on the same data.
    auto hasShownRow = [&](const OwnedSettingsSection& owned) {
        return std::any_of(owned.section.rows.begin(), owned.section.rows.end(),
                           [&](const SettingsRow& row) {
                               return SettingsFormLayout::isShown(row, defaultsPage, valueForKey);
                           });
    };

    std::vector<SettingsFormGridView::FormRow> formRows;
    Controls controls;
    // Index of the section that owns the current item. It is signed so that it can start before
    // the first section, and the first header moves it to 0.
    long long ordinal = -1;
    for (const auto& item : items) {
        platform::assertMainThread("DetailViewController item");
        if (const auto* header = item.as<SettingsFormItem::SectionHeader>()) {
            ++ordinal;
            // Items do not name their section, so headers are matched by order, which relies on a
            // section without shown rows giving no header. With sections A, B and C and every row
            // of B hidden, the second header moves from 0 to 1, finds nothing shown and settles on
            // 2, which is C.
            while (ordinal < static_cast<long long>(sections.size()) &&
                   !hasShownRow(sections[static_cast<std::size_t>(ordinal)])) {
                ++ordinal;
            }
            formRows.emplace_back(SettingsFormGridView::SectionHeader{header->title});
            continue;
        }
        const auto owner = SettingsSectionOwnership::extensionID(ordinal, sections);
        // Without an owner there is no extension to read from or write to, so the row is left out
        // instead of getting a control tied to the wrong one.
        if (!owner) {
            platform::debugLog(
                "extension settings page: row past the owned section list, dropping it");
            continue;
        }
        auto makeRowControl = [&](const SettingsRow& row) {
            auto* control = SettingsControlFactory::makeControl(
                row, *owner, reader, writer, page->customView, page->listView, makeFormLabel);
            // Should two rows of one owner share a key, both controls are placed, but lookups find
            // the later one.
            controls[{*owner, row.rowKey()}] = control;
            return control;
        };
        if (const auto* labeled = item.as<SettingsFormItem::LabeledRow>()) {
            formRows.emplace_back(
                SettingsFormGridView::Labeled{labeled->label, makeRowControl(labeled->row)});
        } else if (const auto* column = item.as<SettingsFormItem::ControlColumnRow>()) {
            formRows.emplace_back(SettingsFormGridView::ControlColumn{makeRowControl(column->row)});
        } else if (const auto* matrix = item.as<SettingsFormItem::MatrixRow>()) {
            // Matrix pickers are not entered in `controls`, so lookups by key do not find them.
            // After a rebuild caused by one, only the scroll offset is restored.
            appendMatrixRows(formRows, matrix->matrix, *owner, reader, writer);
        } else if (const auto* caption = item.as<SettingsFormItem::Caption>()) {
            formRows.emplace_back(SettingsFormGridView::Caption{caption->text});
        }
    }

    // The old page goes only after the new rows are complete. The new controls are kept in a local
    // map because this call empties controls_.
    clearContent();
    if (content_->view) {
        SettingsFormGridView::build(
            title, formRows, SettingsFormLayout::labelColumnTexts(layoutPage), *content_->view);
        if (platform::plantedFault("settings-unmet-rows-hidden")) {
            // The fault: a row whose condition fails is made and hidden instead of left out.
            for (const auto& owned : sections) {
                for (const auto& row : owned.section.rows) {
                    if (!SettingsFormLayout::isShown(row, defaultsPage, valueForKey)) {
                        auto* label = SettingsControlFactory::makePlainLabel(
                            row.searchLabel(), systemFont(platform::Fonts::kSystemFontSize));
                        label->setParent(content_->view);
                        label->hide();
                    }
                }
            }
        }
        // This has to follow the build, since it walks the widgets already placed in the view.
        if (content_->wheelFilter) {
            letWheelsScrollThePage(*content_->view, *content_->wheelFilter);
        }
    }
    // Made once, on the first build, and kept for later pages. It watches the viewport and not the
    // pane, because the visible area also changes when the vertical scroll bar appears or goes.
    if (content_->pane && !content_->resizeFilter) {
        content_->resizeFilter = new PaneResizeFits(content_->pane, weak_from_this());
        content_->pane->viewport()->installEventFilter(content_->resizeFilter);
    }
    fitListsToPane();
    // Another page opens at its top, whatever the page before was scrolled to; the same page
    // drawn again stays where it was.
    if (content_->pane && pageID != renderedPageID_) {
        content_->pane->verticalScrollBar()->setValue(0);
    }
    controls_ = std::move(controls);
    renderedTitle_ = title;
    // Set after the scroll test above, which compares the new page with the one shown before it.
    renderedPageID_ = pageID;
}

// Measures the page with its lists at their own height, then hands the height left in the pane to
// the lists from top to bottom. It does nothing when the page has no list or when a pass is
// already running.
void DetailViewController::fitListsToPane() {
    platform::assertMainThread("DetailViewController::fitListsToPane");
    auto* pane = content_->pane.data();
    auto* view = content_->view.data();
    if (!pane || !view || !view->layout() || content_->fittingLists) {
        return;
    }
    std::vector<std::pair<QWidget*, SettingsListView*>> lists;
    for (const auto& [key, control] : controls_) {
        if (auto* list = SettingsListView::of(control)) {
            lists.emplace_back(control, list);
        }
    }
    if (lists.empty()) {
        return;
    }
    content_->fittingLists = true;
    // Room given by an earlier pass is taken back first; otherwise it would count as height the
    // page needs, and the lists could not shrink with the pane.
    for (auto& [control, list] : lists) {
        list->giveRoom(0);
    }
    view->layout()->activate();
    // Each list takes the width the pane shows from its left edge to the page's right margin, so
    // a window made wider gives the rows room for their chips and summaries.
    const int right = pane->viewport()->width() - view->layout()->contentsMargins().right();
    for (auto& [control, list] : lists) {
        // With a viewport 700 wide, a right margin of 20 and a list starting at 180, the list gets
        // 500.
        list->giveWidth(right - control->mapTo(view, QPoint(0, 0)).x());
    }
    // New widths can move the lists and change their heights, so the page is laid out again before
    // positions and free height are read.
    view->layout()->activate();
    // The controls come from an unordered map, so sorting by position is what makes the upper
    // lists take their share first.
    std::sort(lists.begin(), lists.end(), [view](const auto& a, const auto& b) {
        return a.first->mapTo(view, QPoint(0, 0)).y() < b.first->mapTo(view, QPoint(0, 0)).y();
    });
    // The page's own height with every list at its own; what the pane shows beyond it is free.
    int free = pane->viewport()->height() - view->layout()->sizeHint().height();
    for (auto& [control, list] : lists) {
        // With 150 free, a first list that can grow by 100 takes 100 and a second that can grow by
        // 80 gets the last 50. A page taller than the pane makes `free` negative, and each list
        // then gets 0. roomToGrow must not be negative, since clamp needs its bounds in order.
        const int room = std::clamp(free, 0, list->roomToGrow());
        list->giveRoom(room);
        free -= room;
    }
    view->layout()->activate();
    // Cleared only after the final layout pass, so a resize caused by that pass is ignored as
    // well.
    content_->fittingLists = false;
}

// Follows a rebuild: restores the old offset, then moves only as far as needed to show the new
// control for the same key. No margin is added, unlike in revealControl, so a control already in
// full view does not shift the page.
void DetailViewController::keepControlInView(const OwnedSettingsKey& owned, int offset) {
    platform::assertMainThread("DetailViewController::keepControlInView");
    auto* pane = content_->pane.data();
    auto* view = content_->view.data();
    const auto found = controls_.find(owned);
    if (!pane || !view) {
        return;
    }
    layOutAtPaneWidth();
    auto* scroller = pane->verticalScrollBar();
    scroller->setValue(offset);
    // The key may have no recorded control on the new page; the restored offset is then all that
    // is kept.
    if (found == controls_.end()) {
        return;
    }
    auto* control = found->second;
    const int top = control->mapTo(view, QPoint(0, 0)).y();
    const int bottom = top + control->height();
    const int visible = pane->viewport()->height();
    if (top < scroller->value()) {
        scroller->setValue(top);
    } else if (bottom > scroller->value() + visible) {
        // At offset 300 with 400 visible, a control from 720 to 750 ends below 700, so the page
        // scrolls to 350.
        scroller->setValue(bottom - visible);
    }
    // clearContent dropped the focus along with the old control, so its replacement takes it here.
    // A page that is not visible is left without focus.
    if (auto* focus = firstFocusable(*control); focus && control->window() && view->isVisible()) {
        focus->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace vorlane
