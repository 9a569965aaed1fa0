/*
 * Drives the badge corner editor through real toolkit events and checks the settings it writes and
 * what it shows. The fixture builds an editor over a list of badge kinds and an in-memory settings
 * store, which tests fill before calling make(). Drops are synthetic drag-enter and drop events
 * sent to a well or to the shelf, and their effect is read back from the store's write log and
 * from the editor's occupants, shelf and renders. The fixture owns one editor at a time, so
 * discard() has to come before the next make(). The last test reaches the same editor through the
 * settings view factory.
 */
#include "Vorlane/SettingsWindow/BadgeCornerWellsView.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QLabel>
#include <QMimeData>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using test_support::SettingsWrite;
using End = BadgeCorner::AxisEnd;

// The main axis comes first and the cross axis second, in the names, the initialisers and the
// stored texts: endStart is "end-start". On screen the main end is right and the cross end is the
// top, so endStart is the lower right corner.
const BadgeCorner endEnd{End::end, End::end};
const BadgeCorner endStart{End::end, End::start};
const BadgeCorner startEnd{End::start, End::end};
const BadgeCorner startStart{End::start, End::start};

BadgeKindDescriptor kind(const std::string& id, const std::string& extensionID,
                         const std::string& label) {
    BadgeKindDescriptor made;
    made.kind = id;
    made.extensionID = extensionID;
    made.label = label;
    // Value is the look shown when nothing else is chosen. Dot has to be permitted as well, or the
    // dots-only test could not turn the kind into a dot.
    made.permittedLooks = BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot});
    // Differs from the colour stored in the tint test, so a render shows which of the two was
    // used.
    made.defaultTint = CodableColor{1, 0, 0, 1};
    return made;
}

// These are kind ids, one letter short of the ids of the extensions that own them. Settings are
// stored under the extension, "app.test.counts", while the key carries the kind, "app.test.count".
const std::string count = "app.test.count";
const std::string mark = "app.test.mark";

// Keeps the kinds, the settings and the current editor for each test. Kinds and settings are plain
// members, so a test may replace them between two editors.
class BadgeCornerWellsViewTest : public test_support::GuiTestSuite {
protected:
    void TearDown() override {
        // The widget has to go before the base class tears down its part.
        discard();
        GuiTestSuite::TearDown();
    }

    // Ends the editor made last, and what it let go of later.
    void discard() {
        delete view_;
        // Deleting a null pointer does nothing, so with this reset discard() may be called twice
        // in a row or before the first make().
        view_ = nullptr;
        // Objects handed to deleteLater() are normally freed by a running event loop. The null
        // receiver delivers their pending delete events for all objects at once.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The returned reference is good until discard(). Calling this again without discard() would
    // overwrite view_ and leave the earlier widget with nobody to delete it.
    BadgeCornerWellsView& make() {
        auto& editor = BadgeCornerWellsView::make(BadgeCornerWellsView::controlsFromSettings(
            kinds, settings.reader(), settings.writer()));
        view_ = &editor.view();
        return editor;
    }

    // A drag of the payload entering the target and dropped there, as the toolkit delivers
    // them: the drop only reaches a target that answered the drag. True when it was taken.
    static bool drop(QWidget& target, const QMimeData& payload) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, &payload, Qt::LeftButton,
                              Qt::NoModifier);
        // Cleared beforehand, so that acceptance after sending can come only from the target's own
        // handler. The drop event below is treated the same way.
        enter.ignore();
        // sendEvent() delivers at once and does not take ownership, which is why the events can
        // live on the stack.
        QCoreApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted()) {
            return false;
        }
        QDropEvent event(QPointF(5, 5), Qt::MoveAction, &payload, Qt::LeftButton, Qt::NoModifier);
        event.ignore();
        QCoreApplication::sendEvent(&target, &event);
        return event.isAccepted();
    }
    static bool dropKind(QWidget& target, const std::string& id) {
        // Normally a QDrag would take over the payload. No drag object exists here, so the test
        // has to free it.
        const std::unique_ptr<QMimeData> payload(BadgeCornerWellsView::dragPayload(id));
        return drop(target, *payload);
    }

    // The order matters: the shelf lists unplaced kinds in this order, so the tests expect count
    // before mark.
    std::vector<BadgeKindDescriptor> kinds{kind(count, "app.test.counts", "Count"),
                                           kind(mark, "app.test.marks", "Mark")};
    // Gives the editor its reader and writer and logs what the editor writes. Values put in with
    // store() are not in that log, so a test can compare writes with the drop's effect alone.
    test_support::MemorySettings settings;

private:
    QWidget* view_ = nullptr;
};

// For example, "app.test.count" gives "badge-corner.app.test.count".
std::string cornerKey(const std::string& id) {
    return "badge-corner." + id;
}

// Each case stores up to two corners, makes an editor, performs one drop and compares the writes
// and the whole display. The writes are compared exactly, so a needless rewrite of an unchanged
// corner fails the test.
TEST_F(BadgeCornerWellsViewTest, DropsWriteOnlyTheCornersTheyChange) {
    struct Case {
        std::string name;
        // What is stored before the drop, by kind.
        std::optional<std::string> countCorner;
        std::optional<std::string> markCorner;
        std::string dropped;
        // The corner dropped on; none drops on the shelf.
        std::optional<BadgeCorner> target;
        // In order: the moved kind is written first, then the kind it pushed out.
        std::vector<SettingsWrite> writes;
        // What the editor shows after the drop.
        std::optional<std::string> atEndEnd;
        std::optional<std::string> atEndStart;
        std::optional<std::string> atStartStart;
        std::vector<std::string> shelf;
    };
    // In the first case count sits at end-end and mark at end-start. Dropping count on end-start
    // writes "end-start" for count and "automatic" for mark, which leaves end-end empty and mark
    // on the shelf. There is no swap of the two corners.
    const std::vector<Case> cases{
        {"onto the corner another kind holds: both are written, the other goes to the shelf",
         "end-end",
         "end-start",
         count,
         endStart,
         {{"app.test.counts", cornerKey(count), "end-start"},
          {"app.test.marks", cornerKey(mark), "automatic"}},
         std::nullopt,
         count,
         std::nullopt,
         {mark}},
        {"to an empty corner: only the moved kind, its old corner left empty",
         "end-end",
         std::nullopt,
         count,
         startStart,
         {{"app.test.counts", cornerKey(count), "start-start"}},
         std::nullopt,
         std::nullopt,
         count,
         {mark}},
        {"back onto its own corner: nothing",
         "end-end",
         std::nullopt,
         count,
         endEnd,
         {},
         count,
         std::nullopt,
         std::nullopt,
         {mark}},
        {"from a corner onto the shelf: automatic again",
         "end-end",
         "start-start",
         count,
         std::nullopt,
         {{"app.test.counts", cornerKey(count), "automatic"}},
         std::nullopt,
         std::nullopt,
         mark,
         {count}},
        {"a shelf badge back onto the shelf: nothing",
         std::nullopt,
         "end-start",
         count,
         std::nullopt,
         {},
         std::nullopt,
         mark,
         std::nullopt,
         {count}},
        {"a kind nobody registered: never written, never shown",
         std::nullopt,
         std::nullopt,
         "app.test.ghost",
         endEnd,
         {},
         std::nullopt,
         std::nullopt,
         std::nullopt,
         {count, mark}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replacing the store also empties its write log, so each case counts only its own drop.
        settings = test_support::MemorySettings{};
        // A corner without a value is left unstored, and the kind then starts on the shelf.
        if (c.countCorner) {
            settings.store("app.test.counts", cornerKey(count), *c.countCorner);
        }
        if (c.markCorner) {
            settings.store("app.test.marks", cornerKey(mark), *c.markCorner);
        }
        discard();
        auto& editor = make();
        QWidget* target = c.target ? editor.wellView(*c.target) : &editor.shelfDropZone();
        ASSERT_NE(target, nullptr);
        // Taken means that the payload was of the right type, not that anything changed: the
        // unregistered kind and the drops that write nothing are accepted too.
        EXPECT_TRUE(dropKind(*target, c.dropped)) << "a drop of a badge kind is taken";
        EXPECT_EQ(settings.writes, c.writes);
        EXPECT_EQ(editor.wellOccupant(endEnd), c.atEndEnd);
        EXPECT_EQ(editor.wellOccupant(endStart), c.atEndStart);
        EXPECT_EQ(editor.wellOccupant(startStart), c.atStartStart);
        // No case places or drops a kind on this corner, so it must stay empty throughout.
        EXPECT_EQ(editor.wellOccupant(startEnd), std::nullopt);
        EXPECT_EQ(editor.shelfKinds(), c.shelf);
        discard();
    }
}

TEST_F(BadgeCornerWellsViewTest, APayloadWithoutABadgeKindIsRefusedAndChangesNothing) {
    settings.store("app.test.counts", cornerKey(count), "end-end");
    auto& editor = make();
    QMimeData foreign;
    // The text is a valid kind id on purpose: the refusal has to rest on the type of the payload
    // and not on what the text says.
    foreign.setText(QString::fromStdString(mark));
    // Both sorts of target are tried, since wells and shelf each answer drags.
    for (QWidget* target : {editor.wellView(endEnd), &editor.shelfDropZone()}) {
        ASSERT_NE(target, nullptr);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, &foreign,
                              Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_FALSE(enter.isAccepted()) << "a drag of other data is not answered";
        // Ends at the refused enter event inside drop(), so no drop event is sent.
        EXPECT_FALSE(drop(*target, foreign));
    }
    EXPECT_TRUE(settings.writes.empty());
    EXPECT_EQ(editor.wellOccupant(endEnd), count);
    // Nothing is stored for mark, so it was on the shelf from the start and the refused drags left
    // it there.
    EXPECT_EQ(editor.shelfKinds(), std::vector<std::string>{mark});

    const std::unique_ptr<QMimeData> ours(BadgeCornerWellsView::dragPayload(mark));
    // Move and copy are both offered, so the action checked below is a choice between two.
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction | Qt::CopyAction, ours.get(), Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(editor.wellView(startStart), &enter);
    EXPECT_TRUE(enter.isAccepted());
    EXPECT_EQ(enter.dropAction(), Qt::MoveAction) << "a badge is moved, never copied";
}

TEST_F(BadgeCornerWellsViewTest, StoredCornersShowInTheirWellsAndTheRestOnTheShelf) {
    struct Case {
        std::string stored;
        std::optional<BadgeCorner> shownAt;
    };
    // An unknown text and a known one in the wrong case are treated like "automatic": the kind
    // goes to the shelf and no well shows it.
    const std::vector<Case> cases{
        {"end-start", endStart},     {"start-end", startEnd},    {"end-end", endEnd},
        {"automatic", std::nullopt}, {"sideways", std::nullopt}, {"End-Start", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        settings = test_support::MemorySettings{};
        settings.store("app.test.counts", cornerKey(count), c.stored);
        auto& editor = make();
        for (const auto& corner : {endEnd, endStart, startEnd, startStart}) {
            // An empty shownAt equals no corner, so for the shelf rows all four wells are expected
            // to be empty.
            EXPECT_EQ(editor.wellOccupant(corner),
                      c.shownAt == corner ? std::optional(count) : std::nullopt);
        }
        // Mark has nothing stored and is on the shelf in every row; count joins it, in front, when
        // it has no well.
        const auto shelf =
            c.shownAt ? std::vector<std::string>{mark} : std::vector<std::string>{count, mark};
        EXPECT_EQ(editor.shelfKinds(), shelf);
        discard();
    }
}

TEST_F(BadgeCornerWellsViewTest, WithoutKindsTheWellsAreEmptyAndTheShelfSaysSo) {
    kinds.clear();
    auto& editor = make();
    for (const auto& corner : {endEnd, endStart, startEnd, startStart}) {
        EXPECT_EQ(editor.wellOccupant(corner), std::nullopt);
    }
    EXPECT_TRUE(editor.showsEmptyShelf());
    // Found by object name, so this name is relied on here and has to change together with the
    // view.
    auto* empty = editor.view().findChild<QLabel*>(QStringLiteral("settings.badges.shelf.empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->text().toStdString(), "No badges available.");

    kinds = {kind(count, "app.test.counts", "Count")};
    discard();
    // The one kind has no stored corner, so it lies on the shelf and the notice must be gone.
    EXPECT_FALSE(make().showsEmptyShelf());
}

TEST_F(BadgeCornerWellsViewTest, DotsOnlyTurnsSwatchesToDotsUnlessTheKindChoseItsOwnLook) {
    // The switch is stored under the chrome extension and applies to every kind, while the look on
    // the next line is stored for one kind and wins over it.
    settings.store(builtin::chrome, "badge-content", "dots-only");
    settings.store("app.test.counts", "badge-look." + count, "value");
    settings.store("app.test.marks", cornerKey(mark), "end-end");
    settings.store("app.test.marks", "badge-color." + mark, "0,0,1,1");
    auto& editor = make();

    // Mark has a well, so the shelf holds count alone.
    const auto shelf = editor.shelfRenders();
    ASSERT_EQ(shelf.size(), 1u);
    // as() gives null when the glyph is of another type, so this check has to stop the test before
    // the text is read.
    const auto* characters = shelf.front().glyph.as<BadgeGlyph::Characters>();
    ASSERT_NE(characters, nullptr) << "the kind's own look, value, stands";
    EXPECT_EQ(characters->text, "9");
    EXPECT_EQ(shelf.front().tint, (CodableColor{1, 0, 0, 1})) << "its default tint";

    const auto well = editor.wellRender(endEnd);
    ASSERT_TRUE(well.has_value());
    EXPECT_TRUE(well->glyph.is<BadgeGlyph::None>()) << "dots only draws the other kind as a dot";
    // The stored "0,0,1,1" is read in the order of the colour's own fields and replaces the red
    // default tint.
    EXPECT_EQ(well->tint, (CodableColor{0, 0, 1, 1})) << "in the colour stored for it";

    settings = test_support::MemorySettings{};
    discard();
    const auto plain = make().shelfRenders();
    // With the store emptied, mark has lost its corner and both kinds are on the shelf. Index 1 is
    // mark, the same kind that was drawn as a dot above.
    ASSERT_EQ(plain.size(), 2u);
    EXPECT_TRUE(plain[1].glyph.is<BadgeGlyph::Characters>())
        << "without dots only, a kind shows its preferred look";
}

// Reads the policy straight from the settings, without making an editor. A stored text counts as a
// choice only when it exactly names a look.
TEST_F(BadgeCornerWellsViewTest, TheLookPolicyReadsOnlyTheThreeLooksAsChoices) {
    struct Case {
        std::optional<std::string> stored;
        std::optional<BadgeLook> choice;
    };
    // "picture" is reported as a choice although the test kinds permit only value and dot: the
    // policy passes on what is stored and does not compare it with the permitted looks.
    const std::vector<Case> cases{
        {std::nullopt, std::nullopt}, {"automatic", std::nullopt},     {"value", BadgeLook::value},
        {"dot", BadgeLook::dot},      {"picture", BadgeLook::picture}, {"Dot", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(nothing)"));
        settings = test_support::MemorySettings{};
        if (c.stored) {
            settings.store("app.test.counts", "badge-look." + count, *c.stored);
        }
        const auto policy = BadgeCornerWellsView::lookPolicyFromSettings(kinds, settings.reader());
        EXPECT_EQ(policy.look(count), c.choice);
        // Nothing is stored for mark, so a choice made for count must not spill over to it.
        EXPECT_EQ(policy.look(mark), std::nullopt);
    }
}

TEST_F(BadgeCornerWellsViewTest, EachWellSitsOnItsCornerOfTheTilePulledInAlongTheDiagonal) {
    auto& editor = make();
    const double margin = BadgeCornerWellsView::wellMargin();
    // The distance by which a well's centre is moved inwards from its corner, the same along x and
    // y. The expected points below are laid out on a square with sides of 88.
    const double pull = BarGeometry::diagonalCornerPull(88, 0.42);
    EXPECT_GE(margin, 0.0);
    struct Case {
        BadgeCorner corner;
        // The corner point on screen, y down: main end is right, cross end is the top.
        double x;
        double y;
    };
    // Screen y grows downwards, so the cross end has the small y: endEnd is at (88 - pull, pull),
    // the upper right, and startStart at (pull, 88 - pull), the lower left.
    const std::vector<Case> cases{
        {endEnd, 88 - pull, pull},
        {endStart, 88 - pull, 88 - pull},
        {startEnd, pull, pull},
        {startStart, pull, 88 - pull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner.settingsToken());
        const auto* well = editor.wellView(c.corner);
        ASSERT_NE(well, nullptr);
        // QRect::center() works in whole pixels: a 22 wide well at x 10 would give 20. Converted
        // to QRectF first, the centre is 21, the true middle.
        const auto centre = QRectF(well->geometry()).center();
        // The margin is added because geometry() is relative to the parent widget. Widgets sit on
        // whole pixels, so a centre can be about half a pixel away from the computed point.
        EXPECT_NEAR(centre.x(), margin + c.x, 0.6);
        EXPECT_NEAR(centre.y(), margin + c.y, 0.6);
        EXPECT_EQ(well->size(), QSize(22, 22));
    }
    EXPECT_EQ(editor.view().width(), 340);
}

TEST_F(BadgeCornerWellsViewTest, TheSettingsViewOfTheKeyIsTheEditorOverTheActions) {
    SettingsHostActions actions;
    int kindReads = 0;
    // The lambda refers to the counter and the fixture's kinds. The counter is declared before the
    // view and so outlives it.
    actions.badgeKindsRead = [&] {
        ++kindReads;
        return kinds;
    };
    // Stored before the view is made, so the editor starts with mark in the upper left well.
    settings.store("app.test.marks", cornerKey(mark), "start-end");
    // The editor's writes go through this port into the fixture's store, which is how they turn up
    // in settings.writes.
    actions.ports.settings = settings.windowPort();
    const auto host = std::make_shared<InertSettingsGeneralHost>();
    // This view is owned here and not by view_, so it ends with the test body and discard() has
    // nothing to do for it.
    std::unique_ptr<QWidget> view(
        SettingsCustomViewFactory::makeView("badgeCornerWells", actions, host));
    auto* editor = BadgeCornerWellsView::of(view.get());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->wellOccupant(startEnd), mark);
    // The well is taken by mark, so the drop has to push mark out, just as in an editor made
    // directly.
    ASSERT_TRUE(dropKind(*editor->wellView(startEnd), count));
    EXPECT_EQ(settings.writes,
              (std::vector<SettingsWrite>{{"app.test.counts", cornerKey(count), "start-end"},
                                          {"app.test.marks", cornerKey(mark), "automatic"}}));
    // Checked after the drop, so it also shows that handling a drop does not read the kinds again.
    EXPECT_EQ(kindReads, 1) << "the kinds are read once, when the view is made";
}

} // namespace
} // namespace vorlane
