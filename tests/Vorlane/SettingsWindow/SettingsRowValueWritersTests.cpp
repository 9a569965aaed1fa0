// The settings row controls' value writers: what each reads of its control and writes, the
// continuous slider's snap, raise and lower with its two formats, and the runs that write
// nothing.
#include "Vorlane/SettingsWindow/SettingsRowValueWriters.h"

#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVariant>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

namespace writers = SettingsRowValueWriters;
using test_support::SettingsWrite;

// The one setting these tests write to, named extension first and key second. wrote() builds its
// expected record from it, so a test that binds to another setting has to spell out its own
// expectation.
const writers::Binding binding{"app.vorlane.other", "amount"};

class SettingsRowValueWritersTest : public test_support::GuiTestSuite {
protected:
    // Makes a fresh writer over the fixture's port with both notes around the edit left empty. The
    // writer does not keep the port alive, as the test that resets its port shows, so port has to
    // stay a member for as long as writers run.
    writers::SettingWriter recorder() { return {port, {}, {}}; }

    std::vector<SettingsWrite> writes;
    // The port appends to writes through this, and writes is declared first, so it is destroyed
    // after the port that refers to it.
    std::shared_ptr<SettingsEditing> port = std::make_shared<test_support::EditingPort>(
        [this](const std::string& extensionID, const std::string& key, const std::string& value) {
            writes.push_back({extensionID, key, value});
        });
};

// A list of exactly one write. Tests compare it with the whole of writes, so a second write of the
// same value fails them just as a missing one does.
std::vector<SettingsWrite> wrote(const std::string& value) {
    return {{binding.extensionID, binding.key, value}};
}

TEST_F(SettingsRowValueWritersTest, ACheckBoxWritesTrueOnlyWhenFullyOn) {
    const struct {
        Qt::CheckState state;
        std::string written;
    } cases[] = {{Qt::Checked, "true"}, {Qt::Unchecked, "false"}, {Qt::PartiallyChecked, "false"}};
    for (const auto& c : cases) {
        writes.clear();
        QCheckBox box;
        box.setTristate(true);
        box.setCheckState(c.state);
        // Building the writer writes nothing by itself; the trailing call runs it. A partly
        // checked box counts as off, so the setting holds one of two texts.
        writers::writeToggleValue(box, binding, recorder())();
        EXPECT_EQ(writes, wrote(c.written)) << c.state;
    }
}

TEST_F(SettingsRowValueWritersTest, ATextFieldWritesItsWholeTextEvenWhenEmpty) {
    // A null QString becomes an empty std::string, so the first case expects one write of "" and
    // not silence. The other two pin that outer spaces are kept and that text beyond ASCII goes
    // out as UTF-8.
    for (const QString& text : {QString(), QStringLiteral("  spaced  "), QStringLiteral("Ä, b")}) {
        writes.clear();
        QLineEdit field;
        field.setText(text);
        writers::writeTextFieldValue(field, binding, recorder())();
        EXPECT_EQ(writes, wrote(text.toStdString()));
    }
}

TEST_F(SettingsRowValueWritersTest, ASegmentedControlWritesTheSelectedStopOrNothing) {
    const std::vector<SliderStop> stops = {{"a", "A"}, {"b", "B"}, {"c", "C"}};
    QWidget host;
    QButtonGroup group(&host);
    group.setExclusive(true);
    std::vector<QPushButton*> segments;
    for (int index = 0; index < 3; ++index) {
        auto* segment = new QPushButton(&host);
        segment->setCheckable(true);
        // The id in the group doubles as the index into stops, which is how the segment with id 2
        // comes out as "c". Ids that do not run from 0 in the order of stops would write the wrong
        // value.
        group.addButton(segment, index);
        segments.push_back(segment);
    }
    // Made before anything is selected and then called twice: the selection is read at each call,
    // not when the writer is built.
    const auto write = writers::writeSegmentValue(group, stops, binding, recorder());
    write();
    EXPECT_TRUE(writes.empty()) << "no segment selected";
    segments[2]->setChecked(true);
    write();
    EXPECT_EQ(writes, wrote("c"));

    // An index the stops do not reach, either way.
    EXPECT_EQ(writers::segmentValueText(stops, -1), std::nullopt);
    // Three stops have the indices 0 to 2, so 3 is the first one past the end, and -1 is what
    // QButtonGroup gives as its checked id when no button is checked.
    EXPECT_EQ(writers::segmentValueText(stops, 3), std::nullopt);
    EXPECT_EQ(writers::segmentValueText(stops, 0), "a");
}

TEST_F(SettingsRowValueWritersTest, APopUpWritesOnlyATextRepresentedObject) {
    QComboBox popup;
    const auto write = writers::writePopUpValue(popup, binding, recorder());
    write();
    EXPECT_TRUE(writes.empty()) << "no item";
    // QVariant would readily turn this 7 into the text "7", so the writer has to look at the type
    // held and not just convert. The next item carries no data at all, which must not be written
    // as an empty text.
    popup.addItem("Number", QVariant(7));
    popup.addItem("Nothing");
    popup.addItem("Fixed", QVariant(QStringLiteral("fixed")));
    // Selecting an item does not run the writer here, since no signal is connected to it; each
    // pass selects and then calls it by hand.
    for (int index : {0, 1}) {
        popup.setCurrentIndex(index);
        write();
    }
    EXPECT_TRUE(writes.empty());
    popup.setCurrentIndex(2);
    write();
    EXPECT_EQ(writes, wrote("fixed"));
}

TEST_F(SettingsRowValueWritersTest, AColourWellWritesItsColoursTokenWhenItHasAnSrgbForm) {
    QPushButton well;
    const auto write = writers::writeColorWellValue(well, binding, recorder());
    // The well carries its colour in a dynamic property, and the writer reads it at each call. A
    // default QColor is invalid, so there are no components to write and the setting keeps what it
    // had.
    well.setProperty(writers::wellColorProperty, QColor());
    write();
    EXPECT_TRUE(writes.empty()) << "a colour without an sRGB form";
    well.setProperty(writers::wellColorProperty, QColor::fromRgbF(1, 0, 1, 1));
    write();
    // Hue 0 with full saturation and value is pure red, so the token has to read 1.0,0.0,0.0 after
    // conversion from HSV. The alpha of 0 is written as the fourth part; a fully transparent
    // colour still counts as a colour.
    well.setProperty(writers::wellColorProperty, QColor::fromHsvF(0, 1, 1, 0));
    write();
    EXPECT_EQ(writes,
              (std::vector<SettingsWrite>{{binding.extensionID, binding.key, "1.0,0.0,1.0,1.0"},
                                          {binding.extensionID, binding.key, "1.0,0.0,0.0,0.0"}}));
}

TEST_F(SettingsRowValueWritersTest, ASliderValueIsSnappedRaisedThenLoweredAndWrittenWithTenDigits) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    // The order is snap, raise to min, lower to max. With step 0.25, 0.375 is 1.5 steps and goes
    // to 2, giving 0.5, and -0.375 goes to -0.5: halves round away from zero. With min 0.3 and
    // step 1, 0.4 snaps to 0 and is raised to 0.3; with max 4.9, 4.8 snaps to 5 and is lowered to
    // 4.9. Where min 2 exceeds max 1, the raise gives 2 and the later lowering gives 1, so max
    // wins.
    const struct {
        double min, max, step, value;
        std::string written;
    } cases[] = {
        {0, 1, 0.25, 0.3, "0.25"},
        {0, 1, 0.25, 0.375, "0.5"},
        {-1, 1, 0.25, -0.375, "-0.5"},
        {0.3, 5, 1, 0.4, "0.3"},
        {0, 4.9, 1, 4.8, "4.9"},
        {2, 1, 1, 0, "1"},
        {2, 1, 1, 1.5, "1"},
        {2, 1, 0.5, 9, "1"},
        {0, 1, 0.1, 0.31, "0.3"}, // 3 x 0.1 is 0.30000000000000004
        {0, 1, 0, 2.0 / 3.0, "0.6666666667"},
        {0, 1000, 1, 100.2, "100"},
        {0, 1e11, 1, 12345678901, "1.23456789e+10"},
        // Without a usable step only the clamp applies.
        {0, 1, 0, 0.123, "0.123"},
        {0, 1, nan, 0.123, "0.123"},
        {0, 1, infinity, 7, "1"},
        {0, 10, -0.5, 3.7, "3.5"}, // a negative step snaps by its magnitude
        {0, 10, -1, -3, "0"},
    };
    for (const auto& c : cases) {
        const writers::SliderWriting writing{c.min, c.max, c.step, 0, ""};
        // The last argument swaps the order when true, clamping first and snapping after; false is
        // the order the table expects. Ten significant digits also explain 12345678901: it has
        // eleven, so the last is lost and the exponent form appears.
        const auto texts = writers::sliderTexts(writing, c.value, false);
        // The result is an optional, empty when the value does not come out finite, so it has to
        // be checked before the next line dereferences it.
        ASSERT_TRUE(texts) << c.value;
        EXPECT_EQ(texts->value, c.written)
            << c.min << " " << c.max << " " << c.step << " " << c.value;
    }
    // Holds the premise of the 0.31 case: the product really differs from 0.3, so that case proves
    // that the ten digits drop the error.
    EXPECT_EQ(0.1 * 3, 0.30000000000000004);
}

TEST_F(SettingsRowValueWritersTest, ClampingBeforeSnappingLosesABoundOffTheStep) {
    const writers::SliderWriting writing{0.3, 5, 1, 0, ""};
    EXPECT_EQ(writers::sliderTexts(writing, 0.4, false)->value, "0.3");
    // Clamped first, 0.4 already lies within 0.3 to 5 and stays; the snap to whole steps then
    // takes it to 0, below the minimum. That is why the bounds have to be applied last.
    const auto planted = writers::sliderTexts(writing, 0.4, true);
    ASSERT_TRUE(planted);
    EXPECT_NE(planted->value, "0.3");
    EXPECT_EQ(planted->value, "0");
}

TEST_F(SettingsRowValueWritersTest, ASliderLabelShowsTheWrittenValueWithItsDecimalsAndUnit) {
    // The label formats the snapped value, not the raw one: 0.3 shows as 0.25. In the second case
    // 0.6 snaps to 0.5, which with no decimals shows as "0", since an exact half goes to the even
    // digit.
    const struct {
        int decimals;
        std::string suffix;
        double value;
        std::string label;
    } cases[] = {{2, " pt", 0.3, "0.25 pt"}, {0, "", 0.6, "0"}, {1, " %", 1, "1.0 %"}};
    for (const auto& c : cases) {
        const writers::SliderWriting writing{0, 1, 0.25, c.decimals, c.suffix};
        EXPECT_EQ(writers::sliderTexts(writing, c.value, false)->label, c.label);
    }
    // A band that is not finite has nothing to show or write.
    const double infinity = std::numeric_limits<double>::infinity();
    // Infinity survives both the snap and an infinite maximum, so the result is not finite and
    // both texts are withheld together.
    EXPECT_EQ(writers::sliderTexts({0, infinity, 1, 0, ""}, infinity, false), std::nullopt);
}

TEST_F(SettingsRowValueWritersTest, TheSliderLabelChangesBeforeTheSettingIsWritten) {
    QLabel label("old");
    std::vector<std::string> labelSeenAtWrite;
    // The port reads the label at the moment of the write, so each entry pairs what the user sees
    // with what is stored. Writing first would record "old|0.25" for the first move.
    const auto labelPort = std::make_shared<test_support::EditingPort>(
        [&](const std::string&, const std::string&, const std::string& value) {
            labelSeenAtWrite.push_back(label.text().toStdString() + "|" + value);
        });
    // Unlike the other writers, this one is handed the value by its caller and holds only the
    // label. For 0.9 the snap gives 1, shown with two decimals as "1.00 pt" but written as "1".
    const auto write =
        writers::writeSliderValue(label, {0, 1, 0.25, 2, " pt"}, binding, {labelPort, {}, {}});
    write(0.3);
    write(0.9);
    EXPECT_EQ(labelSeenAtWrite, (std::vector<std::string>{"0.25 pt|0.25", "1.00 pt|1"}));
    EXPECT_EQ(label.text(), "1.00 pt");
}

TEST_F(SettingsRowValueWritersTest, AWriterWhoseControlIsGoneWritesNothing) {
    // Outlives the controls made in the block below, so the same writers can be run again once
    // those are destroyed. A writer therefore has to notice that its control is gone and must not
    // keep a bare reference.
    std::vector<std::function<void()>> late;
    {
        QCheckBox box;
        box.setChecked(true);
        late.push_back(writers::writeToggleValue(box, binding, recorder()));
        QLineEdit field("text");
        late.push_back(writers::writeTextFieldValue(field, binding, recorder()));
        QWidget host;
        auto* group = new QButtonGroup(&host);
        auto* segment = new QPushButton(&host);
        segment->setCheckable(true);
        group->addButton(segment, 0);
        segment->setChecked(true);
        // The list of stops is a temporary that ends with this statement, so the writer needs its
        // own copy to look up the value later.
        late.push_back(writers::writeSegmentValue(*group, {{"a", "A"}}, binding, recorder()));
        QPushButton well;
        well.setProperty(writers::wellColorProperty, QColor(Qt::red));
        late.push_back(writers::writeColorWellValue(well, binding, recorder()));
        QComboBox popup;
        popup.addItem("Fixed", QVariant(QStringLiteral("fixed")));
        late.push_back(writers::writePopUpValue(popup, binding, recorder()));
        // While they live, each writes once.
        for (const auto& write : late) {
            write();
        }
        // Proves that each control had something to write. Without this, the silence after the
        // block could just mean an empty selection.
        ASSERT_EQ(writes.size(), late.size());
    }
    writes.clear();
    for (const auto& write : late) {
        write();
    }
    EXPECT_TRUE(writes.empty());
}

TEST_F(SettingsRowValueWritersTest, ThePageNotesAWriteEitherSideOfTheEditEvenOnceThePortIsGone) {
    QCheckBox box;
    box.setChecked(true);
    std::vector<std::string> order;
    const auto note = [&order](const std::string& what) {
        // The tag is captured by copy because the returned function outlives this call of note;
        // order is captured by reference so that all three functions append to one list.
        return [&order, what](const std::string& extensionID, const std::string& key,
                              const std::string& value) {
            order.push_back(what + " " + extensionID + "/" + key + "=" + value);
        };
    };
    auto edits = std::make_shared<test_support::EditingPort>(note("edit"));
    const writers::SettingWriter write{edits, note("will"), note("did")};
    writers::writeToggleValue(box, binding, write)();
    EXPECT_EQ(order, (std::vector<std::string>{"will app.vorlane.other/amount=true",
                                               "edit app.vorlane.other/amount=true",
                                               "did app.vorlane.other/amount=true"}));
    order.clear();
    // Drops the last owner of the port, as the writer refers to it without owning it. The two
    // notes belong to the writer and still run, so a page that pairs them is never left with a
    // "will" lacking its "did".
    edits.reset();
    writers::writeToggleValue(box, binding, write)();
    EXPECT_EQ(order, (std::vector<std::string>{"will app.vorlane.other/amount=true",
                                               "did app.vorlane.other/amount=true"}));
}

TEST_F(SettingsRowValueWritersTest, AnEmptiedTextFieldWritesTheEmptyTextOnlyWhenEditingEnds) {
    test_support::MemorySettings settings;
    settings.store(binding.extensionID, binding.key, "Old");
    SettingsTextField row;
    row.label = "Title";
    // The row's binding takes the key first and the extension second, the reverse of the writers'
    // Binding. Both are strings, so a swap would compile. It also names another extension than the
    // owner passed below, and the write has to go to the one named here.
    row.binding = {binding.key, binding.extensionID};
    std::unique_ptr<QWidget> control(SettingsControlFactory::makeControl(
        SettingsRow::textField(row), "app.vorlane.owner", settings.reader(), settings.rowWriter(),
        {}, {}, test_support::plainLabels()));
    auto* field = qobject_cast<QLineEdit*>(control.get());
    ASSERT_NE(field, nullptr);
    field->clear();
    // Clearing a QLineEdit from code does not emit textEdited, so the signal is sent by hand to
    // stand for typing. Nothing may be written yet; the write waits for editingFinished.
    Q_EMIT field->textEdited(field->text());
    EXPECT_TRUE(settings.writes.empty());
    Q_EMIT field->editingFinished();
    EXPECT_EQ(settings.writes, wrote(""));
}

} // namespace
} // namespace vorlane
