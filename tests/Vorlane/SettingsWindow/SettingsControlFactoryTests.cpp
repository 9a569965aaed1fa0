#include "Vorlane/SettingsWindow/SettingsControlFactory.h"

#include "tests/Vorlane/SettingsWindow/SettingsWindowTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vorlane {
namespace {

using test_support::SettingsWrite;

constexpr const char* owner = "app.vorlane.owner";

class SettingsControlFactoryTest : public test_support::GuiTestSuite {
protected:
    std::unique_ptr<QWidget> make(const SettingsRow& row,
                                  SettingsControlFactory::CustomViewMaker custom = {},
                                  SettingsControlFactory::ListViewMaker list = {}) {
        return std::unique_ptr<QWidget>(
            SettingsControlFactory::makeControl(row, owner, settings.reader(), settings.rowWriter(),
                                                custom, list, test_support::plainLabels()));
    }

    test_support::MemorySettings settings;
};

SettingsBinding bound(const std::string& key) {
    return {key, std::nullopt};
}

TEST_F(SettingsControlFactoryTest, ToggleShowsTheStoredOrDefaultStateAndWritesEachClick) {
    struct Case {
        std::optional<std::string> stored;
        bool defaultValue;
        bool shownOn;
    };
    const Case cases[] = {
        {std::nullopt, true, true}, {std::nullopt, false, false}, {"true", false, true},
        {"false", true, false},     {"yes", true, true},          {"yes", false, false},
    };
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, "showLabels", *c.stored);
        }
        SettingsToggle toggle;
        toggle.label = "Show labels";
        toggle.defaultValue = c.defaultValue;
        toggle.binding = bound("showLabels");
        auto control = make(SettingsRow::toggle(toggle));
        auto* box = qobject_cast<QCheckBox*>(control.get());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), "Show labels");
        EXPECT_EQ(box->isChecked(), c.shownOn) << c.stored.value_or("<none>");
        EXPECT_TRUE(settings.writes.empty());
        box->click();
        box->click();
        const std::string first = c.shownOn ? "false" : "true";
        const std::string second = c.shownOn ? "true" : "false";
        EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "showLabels", first},
                                                               {owner, "showLabels", second}}));
    }
}

TEST_F(SettingsControlFactoryTest, BindingNamingAnotherExtensionReadsAndWritesThatExtension) {
    settings.store("app.vorlane.other", "dim", "true");
    settings.store(owner, "dim", "false");
    SettingsToggle toggle;
    toggle.label = "Dim";
    toggle.binding = {"dim", "app.vorlane.other"};
    auto control = make(SettingsRow::toggle(toggle));
    auto* box = qobject_cast<QCheckBox*>(control.get());
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{"app.vorlane.other", "dim", "false"}}));
}

SettingsPicker bracketPicker(const std::string& key) {
    SettingsPicker picker;
    picker.label = "Bracket";
    picker.options = {{"Fixed", "fixed"}, {"Relational", "relational"}, {"Off", "off"}};
    picker.defaultValue = "off";
    picker.binding = bound(key);
    return picker;
}

TEST_F(SettingsControlFactoryTest, PickerSelectsTheStoredOptionAndMigratesOnlyTheLegacyValues) {
    struct Case {
        std::string key;
        std::optional<std::string> stored;
        QString shown;
        std::vector<SettingsWrite> writesAtBuild;
    };
    const Case cases[] = {
        {"spaceBracketAroundCurrent",
         "true",
         "Relational",
         {{owner, "spaceBracketAroundCurrent", "relational"}}},
        {"spaceBracketAroundCurrent",
         "false",
         "Fixed",
         {{owner, "spaceBracketAroundCurrent", "fixed"}}},
        // No option matches and nothing replaces it: the pop-up keeps its first item.
        {"spaceBracketAroundCurrent", "maybe", "Fixed", {}},
        {"otherKey", "true", "Fixed", {}},
        {"otherKey", std::nullopt, "Off", {}},
        {"otherKey", "relational", "Relational", {}},
    };
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, c.key, *c.stored);
        }
        auto control = make(SettingsRow::picker(bracketPicker(c.key)));
        auto* popup = qobject_cast<QComboBox*>(control.get());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->count(), 3);
        EXPECT_EQ(popup->currentText(), c.shown) << c.key << " " << c.stored.value_or("<none>");
        EXPECT_EQ(settings.writes, c.writesAtBuild) << c.key;
        EXPECT_EQ(settings.reads.size(), 1u);
    }
}

TEST_F(SettingsControlFactoryTest, PickerWritesTheChosenOptionValueOnlyWhenTheUserChooses) {
    auto control = make(SettingsRow::picker(bracketPicker("bracket")));
    auto* popup = qobject_cast<QComboBox*>(control.get());
    ASSERT_NE(popup, nullptr);
    popup->setCurrentIndex(0); // a programmatic change is no choice
    EXPECT_TRUE(settings.writes.empty());
    popup->setCurrentIndex(1);
    Q_EMIT popup->activated(1);
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "bracket", "relational"}}));
}

TEST_F(SettingsControlFactoryTest, TextFieldWritesItsWholeTextOnlyWhenEditingEnds) {
    settings.store(owner, "title", "Old");
    SettingsTextField field;
    field.label = "Title";
    field.binding = bound("title");
    auto control = make(SettingsRow::textField(field));
    auto* edit = qobject_cast<QLineEdit*>(control.get());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->text(), "Old");
    EXPECT_EQ(edit->placeholderText(), "Title");
    edit->setText("  New title ");
    Q_EMIT edit->textEdited(edit->text());
    EXPECT_TRUE(settings.writes.empty());
    Q_EMIT edit->editingFinished();
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "title", "  New title "}}));

    settings = {};
    auto empty = make(SettingsRow::textField(field));
    EXPECT_EQ(qobject_cast<QLineEdit*>(empty.get())->text(), "");
}

TEST_F(SettingsControlFactoryTest, StopSliderSelectsTheLastMatchingStopAndWritesTheClickedStop) {
    struct Case {
        std::optional<std::string> stored;
        int selected; // -1: none
    };
    // Two stops share "m": the later one shows.
    const Case cases[] = {{std::nullopt, 1}, {"s", 0}, {"m", 3}, {"xl", -1}};
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, "size", *c.stored);
        }
        SettingsSlider slider;
        slider.label = "Size";
        slider.stops = {{"s", "Small"}, {"def", "Large"}, {"m", "Medium"}, {"m", "Also medium"}};
        slider.defaultValue = "def";
        slider.binding = bound("size");
        auto control = make(SettingsRow::slider(slider));
        auto segments = control->findChildren<QPushButton*>();
        ASSERT_EQ(segments.size(), 4);
        EXPECT_EQ(segments[0]->text(), "Small");
        auto* group = control->findChild<QButtonGroup*>();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->checkedId(), c.selected) << c.stored.value_or("<none>");
        EXPECT_TRUE(settings.writes.empty());
        segments[2]->click();
        EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "size", "m"}}));
    }
}

SettingsContinuousSlider continuous(double min, double max, double step,
                                    std::optional<std::string> unit = std::nullopt) {
    SettingsContinuousSlider row;
    row.label = "Amount";
    row.min = min;
    row.max = max;
    row.step = step;
    row.defaultValue = min;
    row.unit = std::move(unit);
    row.binding = bound("amount");
    return row;
}

struct SliderParts {
    QSlider* slider = nullptr;
    QLabel* readout = nullptr;
};

SliderParts partsOf(QWidget& container) {
    return {container.findChild<QSlider*>(), container.findChild<QLabel*>()};
}

TEST_F(SettingsControlFactoryTest, ContinuousSliderMarksAndReadoutFollowTheStep) {
    struct Case {
        double min, max, step;
        std::optional<std::string> stored;
        int ticks; // 0: none
        QString readout;
    };
    const Case cases[] = {
        {0, 1, 0.05, std::nullopt, 21, "0.00"},
        {0, 100, 0.001, std::nullopt, 50, "0.000"},
        {0, 1, 0.1, "0.3", 11, "0.3"},
        {0, 10, 0.5, "2", 21, "2.0"},
        {0, 10, 0.25, "2", 41, "2.00"},
        {0, 10, 0.125, "2", 50, "2.000"},
        {0, 1, 0.0001, "0.5", 50, "0.5000"},
        {0, 100, 2, "12", 50, "12"},
        {0, 10, 1, "99", 11, "10"},  // beyond the band: the nearer bound
        {0, 10, 1, "lots", 11, "0"}, // not a number: the default
        // Between the step's multiples: the multiple the slider stands on.
        {-3.5, 3, 0.125, "1.2272727272727273", 50, "1.250"},
        {0, 10, 0.5, "2.2", 21, "2.0"},
        {0, 10, 0.5, "2.3", 21, "2.5"},
    };
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, "amount", *c.stored);
        }
        auto control = make(SettingsRow::continuousSlider(continuous(c.min, c.max, c.step)));
        auto parts = partsOf(*control);
        ASSERT_NE(parts.slider, nullptr);
        ASSERT_NE(parts.readout, nullptr);
        EXPECT_EQ(parts.slider->maximum() + 1, c.ticks) << c.step;
        EXPECT_EQ(parts.slider->tickPosition(), QSlider::TicksBelow);
        EXPECT_EQ(parts.readout->text(), c.readout) << c.step;
        EXPECT_EQ(parts.slider->width(), SettingsControlFactory::sliderWidth);
        EXPECT_EQ(parts.readout->width(), SettingsControlFactory::readoutWidth);
        EXPECT_TRUE(settings.writes.empty());
    }
}

TEST_F(SettingsControlFactoryTest, ContinuousSliderShowsItsUnitAfterTheValue) {
    settings.store(owner, "amount", "12");
    auto withUnit = make(SettingsRow::continuousSlider(continuous(0, 20, 1, "pt")));
    EXPECT_EQ(partsOf(*withUnit).readout->text(), "12 pt");
    auto without = make(SettingsRow::continuousSlider(continuous(0, 20, 1)));
    EXPECT_EQ(partsOf(*without).readout->text(), "12");
}

TEST_F(SettingsControlFactoryTest, ContinuousSliderWritesSnappedClampedValuesAtItsMarks) {
    auto tenths = make(SettingsRow::continuousSlider(continuous(0, 1, 0.1)));
    auto parts = partsOf(*tenths);
    parts.slider->setValue(4); // the fifth mark
    EXPECT_EQ(parts.readout->text(), "0.4");
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "amount", "0.4"}}));

    // Multiples of the step counted from zero, or a bound.
    settings = {};
    auto quarters = make(SettingsRow::continuousSlider(continuous(0.1, 0.9, 0.25)));
    parts = partsOf(*quarters);
    ASSERT_EQ(parts.slider->maximum(), 3);
    for (int mark : {1, 2, 3, 0}) {
        parts.slider->setValue(mark);
    }
    EXPECT_EQ(settings.writes, (std::vector<SettingsWrite>{{owner, "amount", "0.25"},
                                                           {owner, "amount", "0.75"},
                                                           {owner, "amount", "0.9"},
                                                           {owner, "amount", "0.1"}}));
}

TEST_F(SettingsControlFactoryTest, SliderWithoutAPositiveStepIsClampedUnsnappedAndNeverNotFinite) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double min, max, step;
        std::optional<std::string> stored;
        QString readout;
        std::string writtenAtMiddle; // empty: nothing written
    };
    const Case cases[] = {
        {0, 10, 0, "3.7", "4", "5"},    {0, 10, -0.5, "3.7", "4", "5"},
        {0, 10, nan, "3.7", "4", "5"},  {0, 10, inf, "3.7", "4", "5"},
        {0, inf, 1, "3.7", "4", ""},    {-inf, 10, 1, "3", "3", ""},
        {nan, nan, 0.1, "nan", "", ""},
    };
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, "amount", *c.stored);
        }
        auto control = make(SettingsRow::continuousSlider(continuous(c.min, c.max, c.step)));
        auto parts = partsOf(*control);
        if (c.step <= 0 || !std::isfinite(c.step)) {
            EXPECT_EQ(parts.slider->tickPosition(), QSlider::NoTicks) << c.step;
        }
        if (!c.readout.isEmpty()) {
            EXPECT_EQ(parts.readout->text(), c.readout) << c.min << " " << c.max << " " << c.step;
        }
        parts.slider->setValue(parts.slider->maximum() / 2);
        parts.slider->setValue(parts.slider->maximum());
        for (const auto& write : settings.writes) {
            EXPECT_EQ(write.value.find("nan"), std::string::npos) << write.value;
            EXPECT_EQ(write.value.find("inf"), std::string::npos) << write.value;
        }
        if (c.writtenAtMiddle.empty()) {
            EXPECT_TRUE(settings.writes.empty()) << c.min << " " << c.max;
        } else if (parts.slider->maximum() > 0) {
            ASSERT_EQ(settings.writes.size(), 2u) << c.step;
            EXPECT_EQ(settings.writes[0].value, c.writtenAtMiddle) << c.step;
            EXPECT_EQ(settings.writes[1].value, "10") << c.step;
        }
    }
}

TEST_F(SettingsControlFactoryTest, ColourWellShowsTheStoredOrDefaultColourAndWritesTheChosenOne) {
    SettingsColor row;
    row.label = "Tint";
    row.defaultValue = {0, 0, 1, 1};
    row.binding = bound("tint");
    struct Case {
        std::optional<std::string> stored;
        QColor shown;
    };
    const Case cases[] = {{std::nullopt, QColor(0, 0, 255)},
                          {"1.0,0.0,0.0,1.0", QColor(255, 0, 0)},
                          {"red", QColor(0, 0, 255)}};
    for (const auto& c : cases) {
        settings = {};
        if (c.stored) {
            settings.store(owner, "tint", *c.stored);
        }
        auto control = make(SettingsRow::color(row));
        EXPECT_EQ(control->property("color").value<QColor>().rgba(), c.shown.rgba());
    }
    EXPECT_TRUE(settings.writes.empty());

    auto well = make(SettingsRow::color(row));
    qobject_cast<QPushButton*>(well.get())->click();
    auto* dialog = well->findChild<QColorDialog*>();
    ASSERT_NE(dialog, nullptr);
    dialog->setCurrentColor(QColor::fromRgbF(0, 1, 0, 0.5));
    dialog->accept();
    ASSERT_EQ(settings.writes.size(), 1u);
    EXPECT_EQ(settings.writes[0].key, "tint");
    const auto written = CodableColor::fromSettingsToken(settings.writes[0].value);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->green, 1.0);
    EXPECT_EQ(written->red, 0.0);
    EXPECT_NEAR(written->alpha, 0.5, 0.01);
}

TEST_F(SettingsControlFactoryTest, HostViewsStandInForCustomAndListRowsOrTheirLabelsDo) {
    SettingsCustomViewKey custom;
    custom.key = "badgeCornerWells";
    custom.label = "Corners";
    SettingsList list;
    list.key = "sections";
    list.label = "Sections";

    std::string askedKey;
    auto* hostView = new QWidget;
    auto customControl = make(SettingsRow::custom(custom), [&](const std::string& key) -> QWidget* {
        askedKey = key;
        return hostView;
    });
    EXPECT_EQ(customControl.get(), hostView);
    EXPECT_EQ(askedKey, "badgeCornerWells");

    auto customFallback = make(SettingsRow::custom(custom),
                               [](const std::string&) { return static_cast<QWidget*>(nullptr); });
    ASSERT_NE(qobject_cast<QLabel*>(customFallback.get()), nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(customFallback.get())->text(), "Corners");

    auto* listHostView = new QWidget;
    auto listControl = make(SettingsRow::list(list), {}, [&](const SettingsList& asked) {
        return asked.key == "sections" ? listHostView : nullptr;
    });
    EXPECT_EQ(listControl.get(), listHostView);
    auto listFallback = make(SettingsRow::list(list));
    EXPECT_EQ(qobject_cast<QLabel*>(listFallback.get())->text(), "Sections");

    SettingsMatrix matrix;
    matrix.label = "Grid";
    auto matrixControl = make(SettingsRow::matrix(matrix));
    EXPECT_TRUE(matrixControl->children().isEmpty());
    EXPECT_TRUE(settings.reads.empty());
}

} // namespace
} // namespace vorlane
