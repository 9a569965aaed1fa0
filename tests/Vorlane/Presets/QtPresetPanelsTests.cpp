// The toolkit's panels, run for real on the offscreen platform: the accessory sits inside the
// dialog while it is up and comes back unparented, the button chosen (or closing) is the answer,
// and the save panel follows its proposed name while it is up.
#include "Vorlane/Presets/QtPresetPanels.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Support/ScratchFolder.h"
#include "tests/Vorlane/Presets/PresetFileTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vorlane {
namespace {

// Runs `act` on the dialog named `name` once it is up, from inside its own loop; a dialog that
// never comes up fails the test and ends whatever modal is open once the deadline passes.
void whenShown(const char* name, std::function<void(QDialog&)> act) {
    auto* poll = new QTimer;
    auto deadline = std::make_shared<QDeadlineTimer>(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, deadline, name, act] {
        for (auto* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QDialog*>(widget);
            if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name)) {
                poll->deleteLater();
                poll->stop();
                act(*dialog);
                return;
            }
        }
        if (deadline->hasExpired()) {
            ADD_FAILURE() << name << " never came up";
            poll->stop();
            poll->deleteLater();
            if (auto* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        }
    });
    poll->start(0);
}

class QtPresetPanelsTest : public test_support::GuiTestSuite {
protected:
    QtPresetPanels panels;
};

TEST_F(QtPresetPanelsTest, AnAlertShowsItsAccessoryAndAnswersTheButtonChosen) {
    auto accessory = std::make_unique<QLabel>(QStringLiteral("under the text"));
    QPointer<QWidget> weakAccessory(accessory.get());
    platform::Alert alert;
    alert.messageText = "Title";
    alert.informativeText = "Text";
    alert.buttons = {{"Keep", false}, {"Drop", true}, {"Cancel", false}};
    bool sawAccessory = false;
    whenShown(QtPresetPanels::alertName, [&](QDialog& dialog) {
        sawAccessory = dialog.isAncestorOf(weakAccessory.data());
        dialog.findChild<QPushButton*>(QStringLiteral("preset-alert-button-1"))->click();
    });
    EXPECT_EQ(panels.runAlert(alert, accessory.get()), 1u);
    EXPECT_TRUE(sawAccessory);
    ASSERT_TRUE(weakAccessory) << "the caller keeps the accessory";
    EXPECT_EQ(accessory->parentWidget(), nullptr);
}

TEST_F(QtPresetPanelsTest, ClosingAnAlertAnswersItsLastButton) {
    platform::Alert alert;
    alert.messageText = "Title";
    alert.buttons = {{"One", false}, {"Two", false}};
    whenShown(QtPresetPanels::alertName, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(panels.runAlert(alert, nullptr), 1u);
    whenShown(QtPresetPanels::alertName, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(panels.runAlert(platform::Alert{}, nullptr), 0u) << "the one OK of a bare alert";
}

TEST_F(QtPresetPanelsTest, TheSavePanelCarriesTheAccessoryAndFollowsTheProposedName) {
    test_support::ScratchFolder folder{"vorlane-save-panel"};
    auto accessory = std::make_unique<QLabel>(QStringLiteral("offer"));
    PresetSavePanel panel;
    panel.allowedTypes = {"vorlaneshare", "vorlanepreset", "json"};
    panel.accessory = accessory.get();
    panel.setProposedFileName("First.vorlaneshare");
    bool native = true;
    bool sawAccessory = false;
    QString shownFirst;
    QString shownAfter;
    whenShown(QtPresetPanels::savePanelName, [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        native = files.testOption(QFileDialog::DontUseNativeDialog) == false;
        sawAccessory = files.isAncestorOf(accessory.get());
        auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        shownFirst = name->text();
        panel.setProposedFileName("Second.vorlaneshare");
        shownAfter = name->text();
        files.setDirectory(QString::fromStdString(folder.path().string()));
        files.selectFile(name->text());
        dialog.accept();
    });
    const auto chosen = panels.runSavePanel(panel);
    EXPECT_FALSE(native);
    EXPECT_TRUE(sawAccessory);
    EXPECT_EQ(shownFirst, QStringLiteral("First.vorlaneshare"));
    EXPECT_EQ(shownAfter, QStringLiteral("Second.vorlaneshare"));
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->filename(), "Second.vorlaneshare");
    EXPECT_EQ(accessory->parentWidget(), nullptr);
    EXPECT_FALSE(panel.onProposedFileNameChange) << "nothing follows the name once it is down";
}

// An accessory taller than the screen leaves room for: the panel still fits the screen's work
// area, the file list keeps its room and the accessory scrolls in what is left.
TEST_F(QtPresetPanelsTest, TheSavePanelFitsAScreenTooShortForItsAccessory) {
    auto accessory = std::make_unique<QWidget>();
    PresetSavePanel panel;
    panel.allowedTypes = {"vorlaneshare"};
    panel.setProposedFileName("Tall.vorlaneshare");
    bool ran = false;
    int panelHeight = 0;
    int workHeight = 0;
    int listHeight = 0;
    whenShown(QtPresetPanels::savePanelName, [&](QDialog& dialog) {
        ran = true;
        const QScreen* screen = dialog.screen();
        ASSERT_NE(screen, nullptr);
        workHeight = screen->availableGeometry().height();
        // What the window manager adds around the panel is left free on the screen too.
        panelHeight = dialog.height() + QtPresetPanels::windowFrameAllowance;
        if (auto* list = dialog.findChild<QWidget*>(QStringLiteral("listView"))) {
            listHeight = list->height();
        }
        dialog.reject();
    });
    // As tall as the work area itself.
    accessory->setFixedSize(420, QGuiApplication::primaryScreen()->availableGeometry().height());
    panel.accessory = accessory.get();
    EXPECT_FALSE(panels.runSavePanel(panel));
    ASSERT_TRUE(ran);
    EXPECT_LE(panelHeight, workHeight);
    EXPECT_GT(listHeight, 60) << "the file list keeps room of its own";
}

TEST_F(QtPresetPanelsTest, ACancelledPanelAnswersNothing) {
    whenShown(QtPresetPanels::openPanelName, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(panels.runOpenPanel(PresetOpenPanelRequest{{"json"}, false, true, false}));
    PresetSavePanel panel;
    whenShown(QtPresetPanels::savePanelName, [](QDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(panels.runSavePanel(panel));
}

// The save command on the toolkit's own panels: the part offer inside the real save panel, a box
// unchecked there, the file confirmed, then the report.
class QtPresetSaveCommand : public test_support::PresetFileFixture {};

TEST_F(QtPresetSaveCommand, TheOfferInsideTheToolkitsPanelDecidesWhatIsWritten) {
    toolkitPanels = std::make_shared<QtPresetPanels>();
    rebuild();
    const auto path = file("Live.vorlaneshare");
    whenShown(QtPresetPanels::savePanelName, [&](QDialog& dialog) {
        auto& files = static_cast<QFileDialog&>(dialog);
        for (auto* box : files.findChildren<QCheckBox*>(QStringLiteral("preset.offer.part"))) {
            if (box->text() == QStringLiteral("Alpha")) {
                box->click();
            }
        }
        files.setDirectory(QString::fromStdString(folder.path().string()));
        files.selectFile(QStringLiteral("Live.vorlaneshare"));
        dialog.accept();
        whenShown(QtPresetPanels::alertName, [](QDialog& alert) {
            alert.findChild<QPushButton*>(QStringLiteral("preset-alert-button-0"))->click();
        });
    });
    coordinator->savePresetThroughPanel();
    const auto bytes = platform::readFile(path);
    ASSERT_TRUE(bytes);
    const auto written =
        PresetEnvelopeIO::decodeEnvelope(PresetPackage::configBytes(*bytes)).envelope;
    EXPECT_EQ(written.carriedParts,
              (std::vector<PresetCarriedPart>{{test_support::betaID, "Beta"},
                                              {test_support::gammaID, "Gamma"}}));
}

} // namespace
} // namespace vorlane
