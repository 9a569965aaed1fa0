// The save and load commands over scripted panels: what the panels are asked for, the name the
// save panel proposes as the user types, what a confirmed save writes and records, and that a
// cancelled panel or a failed write changes nothing and records nothing.
#include "tests/Vorlane/Presets/PresetFileTestSupport.h"

#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Engine/Configuration/PresetPackage.h"
#include "Hosting/SharedConfiguration/SharedConfigAuthorWordsPreference.h"
#include "Hosting/SharedConfiguration/SharedConfigNoticePreference.h"
#include "Hosting/SharedConfiguration/SharedConfigOpeningSelection.h"
#include "Platform/Storage/AtomicFile.h"
#include "tests/Support/CapturedDebugLog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace vorlane {
namespace {

using test_support::alphaID;
using test_support::betaID;
using test_support::CapturedDebugLog;
using test_support::gammaID;

// Types `text` at the end of the field, one key press per character, as the user would.
void typeInto(QLineEdit& field, const std::string& text) {
    // Moving to the end without marking also drops any selection; otherwise the first key press
    // would replace the selected text instead of adding to it.
    field.setFocus();
    field.end(false);
    for (const char c : text) {
        const QString key(QChar::fromLatin1(c));
        // The key code is 0 because the line edit takes the character from the event's text. Only
        // single-byte Latin-1 characters survive the conversion above, so longer encodings can't
        // be typed this way.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QCoreApplication::sendEvent(&field, &press);
    }
}

// Sends one Backspace per character, so the field's edit handlers run as they would for a user.
// sendEvent delivers at once, which lets the loop read the shortened text on its next pass; the
// field must accept edits or the loop would not end.
void eraseAll(QLineEdit& field) {
    field.end(false);
    while (!field.text().isEmpty()) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QCoreApplication::sendEvent(&field, &press);
    }
}

class PresetPanelCommands : public test_support::PresetFileFixture {
protected:
    // Keeps the lines that mention "preset" and cuts the log prefix, whose length is measured by
    // formatting an empty message. Tests can then compare the bare command texts in order,
    // whatever else was logged.
    std::vector<std::string> loggedCommandLines(const CapturedDebugLog& log) const {
        std::vector<std::string> lines;
        for (const auto& line : log.lines) {
            if (line.find("preset") != std::string::npos) {
                lines.push_back(line.substr(test_support::debugLine("").size()));
            }
        }
        return lines;
    }
    // Looks for the keys and not their values, so even an empty author or an empty selection
    // written by a command counts as stored.
    bool anyPreferenceStored() const {
        return defaults->contains(SharedConfigAuthorWordsPreference::lastAuthorKey) ||
               defaults->contains(SharedConfigAuthorWordsPreference::lastDescriptionKey) ||
               defaults->contains(SharedConfigOpeningSelectionPreference::lastSelectionKey);
    }
};

TEST_F(PresetPanelCommands, BothPanelsAcceptTheShareThePresetAndJsonTypesInThatOrder) {
    const std::vector<std::string> expected{"vorlaneshare", "vorlanepreset", "json"};
    EXPECT_EQ(PresetCoordinator::presetContentTypes(), expected);
    // No answer is scripted for either panel, so both commands end as cancelled; the requests are
    // still kept for the checks below.
    coordinator->savePresetThroughPanel();
    coordinator->loadPresetThroughPanel();
    ASSERT_EQ(panels->shownSavePanels().size(), 1u);
    EXPECT_EQ(panels->shownSavePanels()[0].allowedTypes, expected);
    EXPECT_TRUE(panels->shownSavePanels()[0].canCreateFolders);
    EXPECT_TRUE(panels->shownSavePanels()[0].hadAccessory);
    ASSERT_EQ(panels->shownOpenPanels().size(), 1u);
    EXPECT_EQ(panels->shownOpenPanels()[0], (PresetOpenPanelRequest{expected, false, true, false}))
        << "one file only, never a folder";
}

TEST_F(PresetPanelCommands, CancelledPanelsLogWriteNothingRecordNothingAndShowNoAlert) {
    CapturedDebugLog log;
    const auto before = coordinator->liveSnapshot();
    // This save has no scripted answer and the next one is answered with an empty path. Both must
    // count as a cancel, and the load commands below repeat the pair, which is why each message is
    // expected twice.
    coordinator->savePresetThroughPanel();
    panels->answerSavePanel(std::filesystem::path());
    coordinator->savePresetThroughPanel();
    coordinator->loadPresetThroughPanel();
    panels->answerOpenPanel(std::filesystem::path());
    coordinator->loadPresetThroughPanel();
    EXPECT_EQ(loggedCommandLines(log),
              (std::vector<std::string>{"save preset cancelled", "save preset cancelled",
                                        "load preset cancelled", "load preset cancelled"}));
    // The order list would also hold "alert" entries, so four panel entries and nothing else prove
    // that no alert was shown.
    EXPECT_EQ(panels->order(), (std::vector<std::string>{"save", "save", "open", "open"}));
    EXPECT_FALSE(anyPreferenceStored());
    EXPECT_EQ(coordinator->liveSnapshot(), before);
}

TEST_F(PresetPanelCommands, TheProposedFileNameFollowsTheNameFieldTrimmedOrTheDefault) {
    struct Case {
        std::string typed;
        std::string proposed;
    };
    // Only the ends are trimmed: "  Trip \n" becomes "Trip", while the space inside "Trip kit"
    // stays. " \t " trims to nothing and so falls back to the default, just like an empty field.
    const std::vector<Case> cases{
        {"", "Bar settings.vorlaneshare"},
        {"  Trip \n", "Trip.vorlaneshare"},
        {"Trip kit", "Trip kit.vorlaneshare"},
        {" \t ", "Bar settings.vorlaneshare"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Fresh panels keep the counts and proposed names of one case out of the next, and rebuild
        // hands them to a new coordinator.
        panels = std::make_shared<ScriptedPresetPanels>();
        rebuild();
        // The callback has to be set before the save command, which runs it while the panel is up.
        // A failed ASSERT inside it leaves only the lambda, so the checks after the save still
        // run.
        panels->setOnAccessory([&](QWidget& accessory) {
            auto* name = accessory.findChild<QLineEdit*>(QStringLiteral("preset.offer.name"));
            ASSERT_NE(name, nullptr);
            eraseAll(*name);
            // Pasted whole, so the name is seen exactly as typed, new line included.
            name->insert(QString::fromStdString(c.typed));
        });
        coordinator->savePresetThroughPanel();
        ASSERT_EQ(panels->shownSavePanels().size(), 1u);
        const auto& names = panels->shownSavePanels()[0].proposedFileNames;
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Bar settings.vorlaneshare") << "the opening name";
        // Erasing and inserting can propose names in between, so only the first and the last are
        // compared.
        EXPECT_EQ(names.back(), c.proposed);
    }
}

TEST_F(PresetPanelCommands, EveryKeystrokeInTheNameFieldProposesANameAndOthersDoNot) {
    panels->setOnAccessory([&](QWidget& accessory) {
        auto* name = accessory.findChild<QLineEdit*>(QStringLiteral("preset.offer.name"));
        auto* author = accessory.findChild<QLineEdit*>(QStringLiteral("preset.offer.author"));
        ASSERT_NE(name, nullptr);
        ASSERT_NE(author, nullptr);
        // The author is typed first, so if that field proposed names too, three extra entries
        // would stand between the opening name and "Bar settings!". Two keys in the name field add
        // two names, which makes three with the opening one.
        typeInto(*author, "Ann");
        typeInto(*name, "!?");
    });
    coordinator->savePresetThroughPanel();
    ASSERT_EQ(panels->shownSavePanels().size(), 1u);
    EXPECT_EQ(panels->shownSavePanels()[0].proposedFileNames,
              (std::vector<std::string>{"Bar settings.vorlaneshare", "Bar settings!.vorlaneshare",
                                        "Bar settings!?.vorlaneshare"}));
}

TEST_F(PresetPanelCommands, AConfirmedSaveWritesTheChoiceRecordsItAndReportsIt) {
    const auto path = file("Trip.vorlaneshare");
    // A remembered author fills the field when the offer opens, so the callback must erase it
    // before typing; without that the file would carry "OldAnn".
    defaults->set(SharedConfigAuthorWordsPreference::lastAuthorKey, "Old");
    panels->setOnAccessory([&](QWidget& accessory) {
        auto* author = accessory.findChild<QLineEdit*>(QStringLiteral("preset.offer.author"));
        ASSERT_NE(author, nullptr);
        eraseAll(*author);
        typeInto(*author, "Ann");
        // Beta is left out.
        for (auto* box : accessory.findChildren<QCheckBox*>()) {
            // Boxes show the parent title before the part's own, so Beta is found by its full
            // label. The parts start checked, and one click takes this one out.
            if (box->text().toStdString() == "Looks > Beta") {
                box->click();
            }
        }
    });
    panels->answerSavePanel(path);
    coordinator->savePresetThroughPanel();

    const auto bytes = platform::readFile(path);
    ASSERT_TRUE(bytes);
    // The saved file is a package, so the configuration bytes have to be taken out of it before
    // the envelope can be decoded.
    const auto written =
        PresetEnvelopeIO::decodeEnvelope(PresetPackage::configBytes(*bytes)).envelope;
    EXPECT_EQ(written.meta.name, "Bar settings");
    EXPECT_EQ(written.meta.author, "Ann");
    // Gamma is carried although nothing is set in it: the list follows what was checked, not what
    // has values. The alert text below mentions that separately.
    EXPECT_EQ(written.carriedParts,
              (std::vector<PresetCarriedPart>{{alphaID, "Alpha"}, {gammaID, "Gamma"}}));

    // Reads through a new preference object over the same defaults, so it sees what the save
    // stored and not a value held by the coordinator.
    EXPECT_EQ(SharedConfigOpeningSelectionPreference(defaults).lastSelection(),
              (std::vector<std::string>{alphaID, gammaID}))
        << "the checked parts, in part order";
    EXPECT_EQ(SharedConfigAuthorWordsPreference(defaults).lastAuthor(), "Ann");
    EXPECT_EQ(panels->order(), (std::vector<std::string>{"save", "alert"}));
    ASSERT_EQ(panels->shownAlerts().size(), 1u);
    const auto& alert = panels->shownAlerts()[0].alert;
    EXPECT_EQ(alert.style, platform::AlertStyle::informational);
    EXPECT_EQ(alert.messageText, "Preset saved");
    EXPECT_EQ(alert.informativeText,
              "Saved Trip.vorlaneshare.\n\nThe file carries how the bar behaves. You chose Alpha "
              "and Gamma. Gamma has nothing set.\n\nIt names none of your applications, none of "
              "your groups, and no window of yours.");
    EXPECT_EQ(alert.buttons, (std::vector<platform::AlertButton>{{"OK", false}}));
}

TEST_F(PresetPanelCommands, AFailedWriteKeepsTheOldFileRecordsNothingAndSaysSo) {
    const auto path = file("Kept.vorlaneshare");
    const std::vector<std::uint8_t> old{'o', 'l', 'd'};
    // Written without hooks and before the rebuild, so this write succeeds and leaves a known file
    // for the failing save to threaten.
    platform::writeFileAtomically(path, old);
    platform::AtomicWriteHooks hooks;
    // Throwing just before the rename means the new content exists only in the temporary file, so
    // the chosen path still holds "old".
    hooks.beforeRename = [](const std::filesystem::path& temporary) {
        throw std::filesystem::filesystem_error(
            "rename", temporary, std::make_error_code(std::errc::no_space_on_device));
    };
    rebuild(std::move(hooks));
    // Taken after the rebuild, since the snapshot has to come from the coordinator that will run
    // the failing save.
    const auto before = coordinator->liveSnapshot();
    panels->answerSavePanel(path);
    CapturedDebugLog log;
    coordinator->savePresetThroughPanel();
    EXPECT_EQ(platform::readFile(path), old);
    EXPECT_FALSE(anyPreferenceStored());
    EXPECT_EQ(coordinator->liveSnapshot(), before);
    ASSERT_EQ(panels->shownAlerts().size(), 1u);
    const auto& alert = panels->shownAlerts()[0].alert;
    EXPECT_EQ(alert.style, platform::AlertStyle::warning);
    EXPECT_EQ(alert.messageText, "Could not save the preset");
    EXPECT_EQ(alert.informativeText, "The file could not be written. Nothing on your bar changed.");
    // The file the user chose and why it could not be written go to the log.
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(),
                        "[vorlane] preset not saved: " + path.string() +
                            " could not be written: No space left on device."),
              log.lines.end());
}

TEST_F(PresetPanelCommands, TheOfferOpensWithTheLastChoiceWhenAskedAndMarksEmptyParts) {
    SharedConfigOpeningSelectionPreference opening(defaults);
    opening.setMode(SharedConfigOpeningSelection::lastChoice);
    // "gone" matches no current part and must be dropped from the checked set. Beta alone stays
    // checked, which shows that the last choice replaces the usual start with everything checked.
    opening.recordSelection({betaID, "gone"});
    // Only the author and description come back from the recorded words. The name is filled afresh
    // with "Bar settings", so "ignored" must not appear.
    SharedConfigAuthorWordsPreference(defaults).recordWords({"ignored", "Ann", "Notes"});
    const auto offer = coordinator->makePartOfferView();
    EXPECT_EQ(offer->selection().checkedIDs(), (std::set<std::string>{betaID}));
    EXPECT_EQ(offer->words(), (SharedConfigAuthorWords{"Bar settings", "Ann", "Notes"}));
    EXPECT_EQ(offer->emptyPartIDs(), (std::set<std::string>{gammaID}));
    EXPECT_EQ(offer->partBoxTitles(),
              (std::vector<std::string>{"Alpha", "Looks > Beta", "Gamma (nothing set)"}));
}

TEST_F(PresetPanelCommands, ALoadOfAFileThatCannotBeOpenedSaysSoAndShowsNoReview) {
    // This file is never created, so reading fails after the panel was answered. The single alert
    // is then the error, with no review before it.
    panels->answerOpenPanel(file("missing.json"));
    coordinator->loadPresetThroughPanel();
    EXPECT_EQ(panels->order(), (std::vector<std::string>{"open", "alert"}));
    ASSERT_EQ(panels->shownAlerts().size(), 1u);
    EXPECT_EQ(panels->shownAlerts()[0].alert.messageText, "Could not read the file");
}

TEST_F(PresetPanelCommands, ALoadReviewsTheChosenFileAndReportsWhatTheReviewDecided) {
    struct Case {
        std::size_t reviewAnswer;
        std::string resultTitle;
    };
    // The number is the index of the button pressed in the review alert: 0 applies the preset, 1
    // turns it down. Either way a second alert reports the result.
    const std::vector<Case> cases{{0, "Preset applied"}, {1, "Nothing was loaded"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.resultTitle);
        panels = std::make_shared<ScriptedPresetPanels>();
        rebuild();
        const auto path = file("shared.vorlaneshare");
        // Exports a real share file to load back. Both rounds use the same path, so the second
        // export replaces the first.
        ASSERT_TRUE(coordinator->exportPreset(path, selecting({alphaID, betaID}),
                                              SharedConfigAuthorWords{"Trip", "Ann", ""}));
        panels->answerOpenPanel(path);
        panels->answerAlert(c.reviewAnswer);
        coordinator->loadPresetThroughPanel();
        // The first alert is the review and the second the result, so a load that skipped either
        // one would change this list.
        EXPECT_EQ(panels->order(), (std::vector<std::string>{"open", "alert", "alert"}));
        ASSERT_EQ(panels->shownAlerts().size(), 2u);
        EXPECT_EQ(panels->shownAlerts()[0].alert.messageText, "What this file would change");
        EXPECT_TRUE(panels->shownAlerts()[0].hadAccessory) << "the review view goes under it";
        EXPECT_EQ(panels->shownAlerts()[1].alert.messageText, c.resultTitle);
    }
}

TEST_F(PresetPanelCommands, WithoutPanelsTheCommandsDoNothing) {
    panels = nullptr;
    // The coordinator gets its panels when it is built, so clearing the pointer takes effect only
    // through this rebuild.
    rebuild();
    CapturedDebugLog log;
    coordinator->savePresetThroughPanel();
    coordinator->loadPresetThroughPanel();
    // An empty log sets this apart from a cancelled panel, which would have logged a line for each
    // command.
    EXPECT_TRUE(loggedCommandLines(log).empty());
    EXPECT_FALSE(anyPreferenceStored());
}

} // namespace
} // namespace vorlane
