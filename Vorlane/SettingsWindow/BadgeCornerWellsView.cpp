/*
 * Builds the editor in which a person drags badge kinds between the corners of a sample tile and a
 * shelf beside it. A drag carries the kind's text, and a drop reads the current placements, works
 * out the next ones, writes them through the controls and redraws the wells and the shelf from
 * them. The view owns the editor through a named child object, and the drop callbacks reach the
 * editor again through the view, so build must come before reload and neither outlives the widget.
 * Static helpers near the end turn stored settings into those controls and back, and the last part
 * lays the editor out without a window and renders it into a bitmap.
 */
#include "Vorlane/SettingsWindow/BadgeCornerWellsView.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Look/BadgeLook.h"
#include "Engine/Rendering/BadgeAppearancePolicy.h"
#include "Engine/Rendering/BadgeArbiter.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Engine/Rendering/BadgePlacement.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>

namespace vorlane {

namespace {

// Object name shared by the holder and the lookup in `of`; the two must agree or no editor is
// found.
constexpr const char* holderName = "vorlane.badgeCornerWells";
constexpr double glyphPointSize = 15.84;

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

QFont systemFont(double size) {
    QFont font = QApplication::font();
    font.setPointSizeF(size);
    return font;
}

// fromRgbF takes shares of full strength, so a component of 1 is full strength, not 1 out of 255.
QColor qColor(const CodableColor& color) {
    return QColor::fromRgbF(static_cast<float>(color.red), static_cast<float>(color.green),
                            static_cast<float>(color.blue), static_cast<float>(color.alpha));
}

// The label colour at a share of its strength, as the system's fainter label colours are.
QColor labelColor(double share) {
    QColor color = QApplication::palette().color(QPalette::WindowText);
    color.setAlphaF(static_cast<float>(share));
    return color;
}

// Read from the palette at the call. A label that stores the result in its own palette keeps that
// colour if the application's palette changes later.
QColor secondaryLabelColor() {
    return QApplication::palette().color(QPalette::PlaceholderText);
}

// A drop carries a kind only as text of the badge kind type; anything else is refused.
bool takeDrop(const QMimeData* payload, const std::function<void(const std::string&)>& onDrop) {
    // A missing payload ends as a payload of another type does: no kind, so the drop is refused.
    const auto kind = payload ? BadgeCornerWellsView::draggedKind(*payload) : std::nullopt;
    if (!kind) {
        return false;
    }
    // Without a handler the drop still counts as taken; the return value tells whether a kind
    // arrived, not whether something was changed.
    if (onDrop) {
        onDrop(*kind);
    }
    return true;
}

// Looks at the offered format alone and leaves the data unread, as it is asked again on each move
// of the drag.
bool offersKind(const QMimeData* payload) {
    return payload &&
           payload->hasFormat(QString::fromLatin1(BadgeCornerWellsView::badgeKindPasteboardType));
}

// The drop targets answer a move as soon as a drag of the type enters them.
template <class Event> void answerDragOver(Event& event) {
    // The action is set by hand and then confirmed with accept(); acceptProposedAction() would put
    // the proposed action back in place of the move.
    if (offersKind(event.mimeData())) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else {
        event.ignore();
    }
}

// The handler runs before the event is answered, while the source's drag is still in progress.
// Handlers that rebuild the swatches must therefore not delete the dragged one on the spot.
void answerDrop(QDropEvent& event, const std::function<void(const std::string&)>& onDrop) {
    if (takeDrop(event.mimeData(), onDrop)) {
        event.setDropAction(Qt::MoveAction);
        event.accept();
    } else {
        event.ignore();
    }
}

// One badge drawn as a disc, and what a drag starts from.
class BadgeDragSwatchView final : public QWidget {
public:
    // The accessible name starts as the bare kind; reload replaces it for a swatch the bar placed
    // by itself.
    BadgeDragSwatchView(std::string kind, BadgeRender render)
        : kind_(std::move(kind)), render_(std::move(render)) {
        setFixedSize(BadgeCornerWellsView::wellSide, BadgeCornerWellsView::wellSide);
        setAccessibleName(qText(kind_));
    }

    const std::string& kind() const { return kind_; }
    const BadgeRender& render() const { return render_; }

    // Starts the drag of this swatch's kind; `origin` is the widget that took the press.
    void startDrag(QWidget& origin) {
        // The drag takes over the payload, and Qt deletes the drag object when it is finished, so
        // nothing is freed here. exec returns after the drop, by which time this swatch may be
        // hidden and waiting for deletion; keep code that relies on its place in the editor out of
        // the lines after it.
        auto* drag = new QDrag(&origin);
        drag->setMimeData(BadgeCornerWellsView::dragPayload(kind_));
        drag->setPixmap(grab(rect()));
        // Given in the swatch's coordinates even when a shelf row took the press. A press on the
        // label 60 pixels right of the swatch's left edge gives a hot spot at x = 60, outside the
        // picture, so the picture keeps its distance from the pointer instead of jumping under it.
        drag->setHotSpot(mapFromGlobal(QCursor::pos()));
        // The drop target does all the work; the source does nothing when the drag ends.
        (void)drag->exec(Qt::MoveAction, Qt::MoveAction);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The drag begins on the press itself, with no distance to cover first; a swatch has no
        // click action that this could swallow.
        if (event->button() == Qt::LeftButton) {
            startDrag(*this);
        }
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A badge without a tint takes the label colour for its disc and, below, the base colour
        // for its characters, so the two contrast in a light and in a dark palette.
        const auto fill = render_.tint ? qColor(*render_.tint)
                                       : QApplication::palette().color(QPalette::WindowText);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawEllipse(QRectF(rect()));
        // Characters are the one glyph form drawn here; a badge with another form, or with none,
        // stays a plain disc.
        const auto* characters = render_.glyph.as<BadgeGlyph::Characters>();
        if (!characters) {
            return;
        }
        QFont font = systemFont(glyphPointSize);
        font.setWeight(QFont::DemiBold);
        font.setStyleHint(QFont::Monospace);
        painter.setFont(font);
        painter.setPen(render_.tint ? qColor(BadgeDraw::glyphTint(*render_.tint))
                                    : QApplication::palette().color(QPalette::Base));
        painter.drawText(QRectF(rect()), Qt::AlignCenter, qText(characters->text));
    }

private:
    std::string kind_;
    BadgeRender render_;
};

// One corner's well.
class BadgeWellDropView final : public QWidget {
public:
    explicit BadgeWellDropView(const BadgeCorner& corner) : corner(corner) {
        setFixedSize(BadgeCornerWellsView::wellSide, BadgeCornerWellsView::wellSide);
        setAcceptDrops(true);
        // Without margins the swatch covers the well exactly, since both have the same fixed side.
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    void showSwatch(BadgeDragSwatchView* next) {
        if (swatch) {
            // Deleted later: a drag may still run from it while this drop is handled.
            swatch->hide();
            // Deletion waits for the event loop, so the old swatch must leave the layout now, or
            // it would share the well with its successor.
            layout()->removeWidget(swatch);
            swatch->deleteLater();
        }
        // Null is a valid argument and leaves the well empty.
        swatch = next;
        if (swatch) {
            // Adding it to the layout also makes the swatch a child of the well, which owns it
            // from here on.
            layout()->addWidget(swatch);
        }
    }

    BadgeCorner corner;
    std::function<void(const std::string&)> onDrop;
    // The swatch on show, owned by the well as its child; null while the well is empty. It is
    // replaced in the same call that schedules the old one for deletion, so it does not point at a
    // swatch on its way out.
    BadgeDragSwatchView* swatch = nullptr;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { answerDragOver(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { answerDragOver(*event); }
    void dropEvent(QDropEvent* event) override { answerDrop(*event, onDrop); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QApplication::palette().color(QPalette::Mid), 1));
        painter.setBrush(Qt::NoBrush);
        // A pen one pixel wide is centred on the outline, so half a pixel comes off each side to
        // keep the stroke inside the widget. In a well 20 wide the outline runs from 0.5 to 19.5
        // and the stroke covers 0 to 20.
        painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
};

// Takes drops for the whole shelf. The rows inside do not accept drops themselves, so Qt hands a
// drag over a row to this parent; a swatch lying in a well passes drags on to its well in the same
// way.
class ShelfDropZoneView final : public QWidget {
public:
    ShelfDropZoneView() { setAcceptDrops(true); }

    std::function<void(const std::string&)> onDrop;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override { answerDragOver(*event); }
    void dragMoveEvent(QDragMoveEvent* event) override { answerDragOver(*event); }
    void dropEvent(QDropEvent* event) override { answerDrop(*event, onDrop); }
};

// One shelf row: a swatch and the kind's label. A press anywhere on the row drags the swatch.
class BadgeShelfRowView final : public QWidget {
public:
    BadgeShelfRowView(const BadgeKindDescriptor& kind, BadgeRender render) {
        setAccessibleName(qText(kind.label));
        auto* stack = new QHBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        swatch_ = new BadgeDragSwatchView(kind.kind, std::move(render));
        // The swatch and the label let the mouse through, so a press on either reaches the row,
        // which starts the drag.
        swatch_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* label = SettingsControlFactory::makePlainLabel(
            kind.label, systemFont(platform::Fonts::kSystemFontSize));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The text must not have a say in the row's width: with its size hint ignored and no
        // minimum, a long label is cut to the room there is instead of widening the shelf.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        label->setMinimumWidth(0);
        label_ = label;
        stack->addWidget(swatch_, 0, Qt::AlignVCenter);
        stack->addWidget(label, 1, Qt::AlignVCenter);
        // Kept whole because the label itself holds the shortened text; shortening that again
        // could not bring letters back when the row grows.
        fullLabel_ = qText(kind.label);
    }

    BadgeDragSwatchView& swatch() const { return *swatch_; }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton) {
            // The row is the drag's source widget, while the swatch supplies the kind and the
            // picture.
            swatch_->startDrag(*this);
        }
    }
    // The label truncates at its tail.
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        label_->setText(label_->fontMetrics().elidedText(fullLabel_, Qt::ElideRight,
                                                         std::max(0, label_->width())));
    }

private:
    BadgeDragSwatchView* swatch_ = nullptr;
    QLabel* label_ = nullptr;
    QString fullLabel_;
};

// The sample tile: a rounded square with "APP" in its middle; the wells sit around it.
class StageView final : public QWidget {
public:
    StageView() {
        setFixedSize(BadgeCornerWellsView::tileSide, BadgeCornerWellsView::tileSide);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        QFont font = systemFont(platform::Fonts::kSmallSystemFontSize);
        font.setWeight(QFont::DemiBold);
        auto* label = SettingsControlFactory::makePlainLabel("APP", font);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, labelColor(0.26));
        label->setPalette(palette);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Looked up at each paint, so the tile follows a palette change, whereas the label's
        // colour was fixed when the tile was made.
        painter.setBrush(labelColor(0.1));
        painter.drawRoundedRect(QRectF(rect()), 10, 10);
    }
};

// Ties the editor's life to the view: as a child object it is deleted with the view and takes the
// editor along. It has no meta-object of its own, so `of` singles it out by its object name, which
// no other direct child of the view may use.
class EditorHolder final : public QObject {
public:
    explicit EditorHolder(QWidget& view) : QObject(&view) {
        setObjectName(QString::fromLatin1(holderName));
    }
    ~EditorHolder() override { editor.reset(); }

    std::unique_ptr<BadgeCornerWellsView> editor;
};

BadgeKinds registeredKinds(const std::vector<BadgeKindDescriptor>& kinds) {
    BadgeKinds registered;
    for (const auto& kind : kinds) {
        registered.insert(kind.kind);
    }
    return registered;
}

// An unset reader reads as if nothing were stored, which leads the callers to their defaults.
std::optional<std::string> readSetting(const BadgeCornerWellsView::ConfigRead& read,
                                       const std::string& extensionID, const std::string& key) {
    return read ? read(extensionID, key) : std::nullopt;
}

} // namespace

// Plain pointers into the view's widget tree. Qt's parents own the widgets, so they are valid as
// long as the view lives and are not to be deleted through this struct.
struct BadgeCornerWellsView::Parts {
    std::unordered_map<BadgeCorner, BadgeWellDropView*> wellDropViews;
    QVBoxLayout* shelfStack = nullptr;
    ShelfDropZoneView* shelfDropZone = nullptr;
    // Made once and kept for the editor's life; reload moves it in and out of the layout as the
    // shelf empties and fills.
    QLabel* emptyShelfLabel = nullptr;
    std::vector<BadgeShelfRowView*> shelfRows;
    QWidget* tile = nullptr;
};

// The returned editor belongs to its view, and the view has no parent yet: the caller must place
// it in a parent or own it, as drawnAlone does.
BadgeCornerWellsView& BadgeCornerWellsView::make(Controls controls) {
    platform::assertMainThread("BadgeCornerWellsView::make");
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("settings.badges.cornerWells"));
    auto* holder = new EditorHolder(*view);
    holder->editor.reset(new BadgeCornerWellsView(std::move(controls)));
    auto& editor = *holder->editor;
    // The order matters: build puts its layout into `view_`, and reload fills the wells and the
    // shelf that build creates.
    editor.view_ = view;
    editor.build();
    editor.reload();
    return editor;
}

BadgeCornerWellsView* BadgeCornerWellsView::of(QWidget* view) {
    if (view == nullptr) {
        return nullptr;
    }
    // Direct children alone are searched, so a widget that merely contains an editor somewhere
    // below it is not taken for the editor's own view.
    auto* holder =
        view->findChild<EditorHolder*>(QString::fromLatin1(holderName), Qt::FindDirectChildrenOnly);
    return holder ? holder->editor.get() : nullptr;
}

BadgeCornerWellsView::BadgeCornerWellsView(Controls controls)
    : controls_(std::move(controls)), parts_(std::make_unique<Parts>()) {}

// Defined where Parts is complete, which the unique_ptr needs in order to delete it.
BadgeCornerWellsView::~BadgeCornerWellsView() = default;

// The room kept round the tile for the overhanging wells: half a well less the pull the geometry
// gives for the tile's rounded corner. With a well of 22 and a pull of 5 the margin would be 6; a
// pull of 14 would give -3, which is raised to 0.
double BadgeCornerWellsView::wellMargin() {
    return std::max(0.0, wellSide / 2.0 -
                             BarGeometry::diagonalCornerPull(tileSide, cornerRadiusFraction));
}

// The result is relative to the tile's top left corner and may be negative where a well overhangs;
// build adds the margin to bring it into the wrapper.
std::pair<double, double> BadgeCornerWellsView::wellTopLeft(const BadgeCorner& corner) {
    // The main axis runs across and the cross axis up from the tile's bottom edge, as on a bar
    // along the bottom of the screen.
    const auto origin = BarGeometry::badgeOrigin(
        platform::Rect{{0, 0}, {static_cast<double>(tileSide), static_cast<double>(tileSide)}},
        platform::Size{static_cast<double>(wellSide), static_cast<double>(wellSide)}, corner,
        overhangFraction, cornerRadiusFraction);
    // Turns the upward y into Qt's downward one. With a tile of 64, a well of 22 and an origin 50
    // above the bottom, the top is 64 - 72 = -8, so the well rises 8 above the tile.
    return {origin.x, tileSide - (origin.y + wellSide)};
}

void BadgeCornerWellsView::build() {
    const double margin = wellMargin();
    // Rounded up so that a fractional margin does not cut a well off at the edge: 64 + 2 * 6.3 =
    // 76.6 becomes 77.
    const int wrapperSide = static_cast<int>(std::ceil(tileSide + 2 * margin));

    auto* outer = new QVBoxLayout(view_);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(8);
    outer->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view_->setFixedWidth(editorWidth);

    auto* top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(24);
    top->setAlignment(Qt::AlignTop);

    // The wells overhang the tile, so both sit in a square a margin larger on every side.
    auto* wrapper = new QWidget;
    wrapper->setFixedSize(wrapperSide, wrapperSide);
    auto* stage = new StageView;
    // The tile and the wells overlap, so they are placed by hand without a layout. The tile
    // becomes a child first, which stacks the wells made after it above its corners.
    stage->setParent(wrapper);
    parts_->tile = stage;
    stage->move(static_cast<int>(std::lround(margin)), static_cast<int>(std::lround(margin)));
    // Clears itself when the view is deleted. The callbacks hold this instead of the editor, and
    // `of` answers null for a cleared pointer, so a late drop does nothing.
    QPointer<QWidget> weakView(view_);
    for (const auto& corner : BadgeArbiter::cornerRotation) {
        auto* well = new BadgeWellDropView(corner);
        well->setParent(wrapper);
        const auto [x, y] = wellTopLeft(corner);
        well->move(static_cast<int>(std::lround(margin + x)),
                   static_cast<int>(std::lround(margin + y)));
        well->onDrop = [weakView, corner](const std::string& kind) {
            if (auto* editor = BadgeCornerWellsView::of(weakView.data())) {
                editor->dropOnWell(corner, kind);
            }
        };
        parts_->wellDropViews.emplace(corner, well);
    }

    auto* zone = new ShelfDropZoneView;
    zone->setObjectName(QStringLiteral("settings.badges.shelf"));
    // The shelf gives up what the wrapper's two margins take: a margin of 6 leaves 252 - 12 - 24 =
    // 216.
    zone->setFixedWidth(static_cast<int>(std::lround(252 - 2 * margin - 24)));
    zone->onDrop = [weakView](const std::string& kind) {
        if (auto* editor = BadgeCornerWellsView::of(weakView.data())) {
            editor->dropOnShelf(kind);
        }
    };
    auto* shelf = new QVBoxLayout(zone);
    shelf->setContentsMargins(0, 0, 0, 0);
    shelf->setSpacing(6);
    shelf->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    parts_->shelfStack = shelf;
    parts_->shelfDropZone = zone;

    auto* empty = SettingsControlFactory::makePlainLabel(
        emptyShelfText, systemFont(platform::Fonts::kSystemFontSize));
    empty->setObjectName(QStringLiteral("settings.badges.shelf.empty"));
    QPalette palette = empty->palette();
    palette.setColor(QPalette::WindowText, secondaryLabelColor());
    empty->setPalette(palette);
    // Given its parent by hand because it is not in the layout yet; reload adds it when it finds
    // the shelf empty.
    empty->setParent(zone);
    empty->hide();
    parts_->emptyShelfLabel = empty;

    top->addWidget(wrapper, 0, Qt::AlignTop);
    top->addWidget(zone, 0, Qt::AlignTop);
    outer->addLayout(top);

    auto* caption = SettingsControlFactory::makePlainLabel(
        captionText, systemFont(platform::Fonts::kSmallSystemFontSize));
    caption->setObjectName(QStringLiteral("settings.badges.caption"));
    caption->setWordWrap(true);
    caption->setMaximumWidth(editorWidth);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, secondaryLabelColor());
    caption->setPalette(captionPalette);
    outer->addWidget(caption);
}

// Draws the wells and the shelf afresh from `given`, or from the stored placements when nothing is
// given. The look and colour policies are asked for again each time, so changed settings show at
// the next reload.
void BadgeCornerWellsView::reload(const std::optional<Placements>& given) {
    platform::assertMainThread("BadgeCornerWellsView::reload");
    const auto placements =
        given ? *given : (controls_.placementsRead ? controls_.placementsRead() : Placements{});
    const auto model = BadgeCornerSettingsRows::model(controls_.kinds, placements, controls_.drawn);
    const auto look = controls_.lookPolicy ? controls_.lookPolicy() : BadgeLookPolicy{};
    const auto color = controls_.colorPolicy ? controls_.colorPolicy() : BadgeColorPolicy{};
    const auto sample = [&](const BadgeKindDescriptor& kind, const BadgeCorner& corner) {
        return BadgeDraw::render(BadgeCornerSettingsRows::sampleBadge(kind, corner), wellSide, look,
                                 BadgeDraw::BadgeSize::medium, color);
    };

    for (const auto& row : model.wells) {
        // A row for a corner that got no well in build is passed over.
        const auto found = parts_->wellDropViews.find(row.corner);
        if (found == parts_->wellDropViews.end()) {
            continue;
        }
        // A pinned kind goes before the one the bar would place there by itself; with neither, the
        // null swatch empties the well.
        const auto& shown = row.occupant ? row.occupant : row.automatic;
        auto* swatch =
            shown ? new BadgeDragSwatchView(shown->kind, sample(*shown, row.corner)) : nullptr;
        if (swatch && !row.occupant) {
            // Where the bar draws the kind while no corner is pinned: shown lighter, and still
            // dragged onto a corner of the user's own.
            auto* lighter = new QGraphicsOpacityEffect(swatch);
            lighter->setOpacity(automaticOpacity);
            // The swatch takes ownership of the effect. Its presence is also how
            // wellShowsAutomatic recognises an automatic kind, so a pinned swatch must not be
            // given a graphics effect.
            swatch->setGraphicsEffect(lighter);
            swatch->setAccessibleName(qText(shown->label + ", placed by the bar"));
            swatch->setToolTip(qText(shown->label + ": placed by the bar. Drag it onto a corner "
                                                    "to keep it there."));
        }
        found->second->showSwatch(swatch);
    }

    // Rows are taken out now and deleted later for the same reason as swatches: the drop that led
    // here may have started from one of them.
    for (auto* row : parts_->shelfRows) {
        row->hide();
        parts_->shelfStack->removeWidget(row);
        row->deleteLater();
    }
    parts_->shelfRows.clear();
    // On the first reload the label is not in the layout yet, and removing it then does nothing.
    parts_->shelfStack->removeWidget(parts_->emptyShelfLabel);
    parts_->emptyShelfLabel->hide();
    if (model.shelf.empty()) {
        parts_->shelfStack->addWidget(parts_->emptyShelfLabel);
        parts_->emptyShelfLabel->show();
        return;
    }
    for (const auto& kind : model.shelf) {
        // A kind on the shelf has no corner, so its sample is rendered as for the first corner of
        // the rotation.
        auto* row = new BadgeShelfRowView(kind, sample(kind, BadgeArbiter::cornerRotation.front()));
        parts_->shelfRows.push_back(row);
        parts_->shelfStack->addWidget(row);
    }
}

void BadgeCornerWellsView::dropOnWell(const BadgeCorner& corner, const std::string& kind) {
    platform::assertMainThread("BadgeCornerWellsView drop on a well");
    // Read afresh instead of kept from the last reload, so that placements changed elsewhere in
    // the meantime go into the new ones.
    const auto current = controls_.placementsRead ? controls_.placementsRead() : Placements{};
    const auto next = BadgeCornerSettingsRows::placing(kind, corner, current);
    if (controls_.placementsWrite) {
        controls_.placementsWrite(next);
    }
    // Shows the placements just worked out instead of reading them back, so the drop is visible at
    // once even where the write is stored on a later turn.
    reload(next);
}

void BadgeCornerWellsView::dropOnShelf(const std::string& kind) {
    platform::assertMainThread("BadgeCornerWellsView drop on the shelf");
    const auto current = controls_.placementsRead ? controls_.placementsRead() : Placements{};
    // Works as a drop on a well does, but takes the kind's placement back instead of assigning a
    // corner.
    const auto next = BadgeCornerSettingsRows::clearing(kind, current);
    if (controls_.placementsWrite) {
        controls_.placementsWrite(next);
    }
    reload(next);
}

// The caller owns the payload; startDrag passes it on to the drag.
QMimeData* BadgeCornerWellsView::dragPayload(const std::string& kind) {
    auto* payload = new QMimeData;
    payload->setData(QString::fromLatin1(badgeKindPasteboardType), QByteArray::fromStdString(kind));
    return payload;
}

std::optional<std::string> BadgeCornerWellsView::draggedKind(const QMimeData& payload) {
    const auto type = QString::fromLatin1(badgeKindPasteboardType);
    // A payload without the type gives no kind, while one that has the type but no data gives an
    // empty text.
    if (!payload.hasFormat(type)) {
        return std::nullopt;
    }
    return payload.data(type).toStdString();
}

// Names the kind the well shows, whether pinned or placed by the bar; wellShowsAutomatic tells the
// two apart.
std::optional<std::string> BadgeCornerWellsView::wellOccupant(const BadgeCorner& corner) const {
    const auto found = parts_->wellDropViews.find(corner);
    if (found == parts_->wellDropViews.end() || !found->second->swatch) {
        return std::nullopt;
    }
    return found->second->swatch->kind();
}

bool BadgeCornerWellsView::wellShowsAutomatic(const BadgeCorner& corner) const {
    const auto found = parts_->wellDropViews.find(corner);
    return found != parts_->wellDropViews.end() && found->second->swatch &&
           found->second->swatch->graphicsEffect() != nullptr;
}

std::optional<BadgeRender> BadgeCornerWellsView::wellRender(const BadgeCorner& corner) const {
    const auto found = parts_->wellDropViews.find(corner);
    if (found == parts_->wellDropViews.end() || !found->second->swatch) {
        return std::nullopt;
    }
    return found->second->swatch->render();
}

std::vector<std::string> BadgeCornerWellsView::shelfKinds() const {
    std::vector<std::string> kinds;
    for (const auto* row : parts_->shelfRows) {
        kinds.push_back(row->swatch().kind());
    }
    return kinds;
}

std::vector<BadgeRender> BadgeCornerWellsView::shelfRenders() const {
    std::vector<BadgeRender> renders;
    for (const auto* row : parts_->shelfRows) {
        renders.push_back(row->swatch().render());
    }
    return renders;
}

bool BadgeCornerWellsView::showsEmptyShelf() const {
    // isHidden() reads the label's own state, so the answer also holds while the window is not on
    // the screen, where isVisible() would be false.
    return !parts_->emptyShelfLabel->isHidden() && parts_->shelfRows.empty();
}

QWidget* BadgeCornerWellsView::wellView(const BadgeCorner& corner) const {
    const auto found = parts_->wellDropViews.find(corner);
    return found == parts_->wellDropViews.end() ? nullptr : found->second;
}

QWidget& BadgeCornerWellsView::shelfDropZone() const {
    return *parts_->shelfDropZone;
}

BadgeCornerWellsView::Placements
BadgeCornerWellsView::placementsFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                             const ConfigRead& read) {
    Placements placements;
    // Each kind gets an entry, also when nothing is stored for it: the absent text then goes to
    // the placement's own parser.
    for (const auto& kind : kinds) {
        placements.insert_or_assign(
            kind.kind, BadgePlacement::fromSettingsToken(readSetting(
                           read, kind.extensionID, BadgeKindSettings::cornerKey(kind.kind))));
    }
    return placements;
}

void BadgeCornerWellsView::writePlacementsToSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                                     const ConfigRead& read,
                                                     const ConfigWrite& write,
                                                     const Placements& next) {
    // Writes the differences alone. If a drop moves one of three kinds, the other two compare
    // equal to what is stored and one write goes out.
    if (!write) {
        return;
    }
    const auto current = placementsFromSettings(kinds, read);
    // In the kinds' order, so the writes of one drop come in a fixed order.
    for (const auto& kind : kinds) {
        const auto wanted = next.find(kind.kind);
        // A kind missing from `next` keeps its stored placement; absence does not mean a reset.
        if (wanted == next.end()) {
            continue;
        }
        const auto now = current.find(kind.kind);
        // `current` is built from the same kinds, so an entry is found here; the automatic
        // placement is what a missing one would count as.
        const auto stored = now == current.end() ? BadgePlacement::automatic() : now->second;
        if (wanted->second == stored) {
            continue;
        }
        write(kind.extensionID, BadgeKindSettings::cornerKey(kind.kind),
              wanted->second.settingsToken());
    }
}

BadgeLookPolicy
BadgeCornerWellsView::lookPolicyFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                             const ConfigRead& read) {
    using Chrome = BundledChromeStrategyExtension;
    const bool dotsOnly = Chrome::badgeContentIsDotsOnly(
        readSetting(read, builtin::chrome, std::string(Chrome::badgeContentConfigKey)));
    std::unordered_map<std::string, BadgeLook> choices;
    for (const auto& kind : kinds) {
        const auto text =
            readSetting(read, kind.extensionID, BadgeKindSettings::contentKey(kind.kind));
        // An absent text and the automatic token both leave the kind out of the choices, and so
        // does a text that does not parse below; the policy then decides without a choice of the
        // user's.
        if (!text || *text == BadgeKindSettings::automaticToken) {
            continue;
        }
        if (const auto look = parseBadgeLook(*text)) {
            choices.insert_or_assign(kind.kind, *look);
        }
    }
    return BadgeAppearancePolicy::lookPolicy(registeredKinds(kinds), dotsOnly, choices);
}

BadgeColorPolicy
BadgeCornerWellsView::colorPolicyFromSettings(const std::vector<BadgeKindDescriptor>& kinds,
                                              const ConfigRead& read) {
    std::unordered_map<std::string, CodableColor> colors;
    for (const auto& kind : kinds) {
        const auto text =
            readSetting(read, kind.extensionID, BadgeKindSettings::colorKey(kind.kind));
        // Unreadable colour text counts as no colour chosen, just as an absent one does.
        if (const auto color = text ? CodableColor::fromSettingsToken(*text) : std::nullopt) {
            colors.insert_or_assign(kind.kind, *color);
        }
    }
    return BadgeAppearancePolicy::colorPolicy(registeredKinds(kinds), colors);
}

BadgeCornerWellsView::Controls
BadgeCornerWellsView::controlsFromSettings(std::vector<BadgeKindDescriptor> kinds, ConfigRead read,
                                           ConfigWrite write) {
    // The closures hold their own copies of the kinds and of the read and write functions, so the
    // controls may outlive the caller's. Settings are read when a closure is called, not here.
    Controls controls;
    controls.kinds = kinds;
    controls.placementsRead = [kinds, read] { return placementsFromSettings(kinds, read); };
    controls.placementsWrite = [kinds, read, write](const Placements& next) {
        writePlacementsToSettings(kinds, read, write, next);
    };
    controls.lookPolicy = [kinds, read] { return lookPolicyFromSettings(kinds, read); };
    controls.colorPolicy = [kinds, read] { return colorPolicyFromSettings(kinds, read); };
    // A kind is drawn while its own row is on, or while the setting of the extension that
    // claims it says so (the window count only while the bar shows counts).
    controls.drawn = [read](const BadgeKindDescriptor& kind) {
        // A claimed kind follows the claiming extension's setting alone; its own visibility row is
        // not consulted.
        if (const auto* claim = kind.visibility.as<BadgeVisibilityDeclaration::ClaimedBy>()) {
            return claim->condition.isSatisfied(
                [&](const std::string& key) { return read(claim->extensionID, key); });
        }
        const auto shown = read(kind.extensionID, BadgeKindSettings::visibilityKey(kind.kind));
        // Exactly "true" shows the kind, so a stored "1" or "True" hides it; with nothing stored
        // the default applies.
        return shown ? *shown == "true" : BadgeKindSettings::defaultVisible;
    };
    return controls;
}

namespace {

// Brings sizes up to date without waiting for the event loop. Shelf labels are shortened in their
// resize events, so a drawing made before these arrive would show unshortened text.
void layOutNow(QWidget& view) {
    deliverPendingResizes(view);
    // A child laid out at its final size may ask its parents for another pass.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    deliverPendingResizes(view);
}

std::optional<platform::Bitmap> drawnOverWhite(QWidget& view) {
    if (view.width() <= 0 || view.height() <= 0) {
        return std::nullopt;
    }
    QPixmap pixmap(view.size());
    // One bitmap pixel for each unit of the view whatever the screen's scale, so a view 300 wide
    // gives 300 columns.
    pixmap.setDevicePixelRatio(1.0);
    // The render below draws the children without the view's own background, so this white is what
    // shows between them.
    pixmap.fill(Qt::white);
    view.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    // In this format a pixel is one 32-bit value, which lets the loop below read each row as an
    // array of them.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    platform::Bitmap bitmap = platform::Bitmap::blank(image.width(), image.height(), 1.0);
    for (int y = 0; y < image.height(); ++y) {
        // Fetched row by row, as an image's rows may be padded and need not follow each other
        // directly.
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bitmap.setPixel(x, y, line[x]);
        }
    }
    return bitmap;
}

} // namespace

BadgeCornerWellsView::Drawing BadgeCornerWellsView::drawnAlone(Controls controls) {
    platform::assertMainThread("BadgeCornerWellsView::drawnAlone");
    auto& editor = make(std::move(controls));
    // The view owns the editor: releasing it releases both.
    const std::unique_ptr<QWidget> view(&editor.view());
    // Applies the style and its fonts before the size hints are measured.
    view->ensurePolished();
    layOutNow(*view);
    // An unshown view has no size from a parent, so it takes its hint, but not less than its
    // minimum. The new size needs a second layout before positions are read.
    view->resize(view->sizeHint().expandedTo(view->minimumSizeHint()));
    layOutNow(*view);
    Drawing drawing;
    drawing.size = {static_cast<double>(view->width()), static_cast<double>(view->height())};
    const QWidget& tile = *editor.parts_->tile;
    const QPoint topLeft = tile.mapTo(view.get(), QPoint(0, 0));
    const double tileHeight = tile.height();
    // The tile is given with y upward from the view's bottom edge. In a view 200 high, a tile 64
    // high whose top lies at 10 starts at 200 - 74 = 126.
    drawing.tile = {{static_cast<double>(topLeft.x()), view->height() - (topLeft.y() + tileHeight)},
                    {static_cast<double>(tile.width()), tileHeight}};
    drawing.bitmap = drawnOverWhite(*view);
    return drawing;
}

} // namespace vorlane
