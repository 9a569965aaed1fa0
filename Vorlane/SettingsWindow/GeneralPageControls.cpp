/*
 * Builds the widget for one General setting, chosen by its view key, and wires it to the host
 * actions. Each toggle and pop-up follows the same order: read the current value, put it in the
 * widget, and only then connect the signal, so that building the page writes nothing back. The
 * handlers share ownership of the actions but watch their widget through a QPointer and the window
 * through a weak pointer, since either may go while an alert or a sweep is running. A toggle or
 * pop-up without a read falls back to a default, and one without a write stores nothing.
 */
#include "Vorlane/SettingsWindow/GeneralPageControls.h"

#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Text.h"
#include "Vorlane/SettingsWindow/ControlActionTarget.h"
#include "Vorlane/SettingsWindow/SettingsControlFactory.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

namespace vorlane::GeneralPageControls {

namespace AssetSweepText {

// Any kind but the two tested here reads as a finished sweep. One reclaimable file gives "1 file
// (...) left over from an interrupted download can be removed."; three removed files give "3 files
// (...) left over from an interrupted download removed."
std::string statusLine(const AssetSweepStatus& status) {
    if (status.kind == AssetSweepStatus::Kind::nothingToReclaim) {
        return "Nothing to reclaim.";
    }
    std::string line = std::to_string(status.count) + (status.count == 1 ? " file" : " files") +
                       " (" + fileByteCountText(status.byteCount) + ") left over from an ";
    line += status.kind == AssetSweepStatus::Kind::reclaimable
                ? "interrupted download can be removed."
                : "interrupted download removed.";
    return line;
}

} // namespace AssetSweepText

namespace {

using Shared = std::shared_ptr<const SettingsHostActions>;
using WeakHost = std::weak_ptr<SettingsGeneralHost>;

QFont systemFont() {
    QFont font = QApplication::font();
    font.setPointSizeF(platform::Fonts::kSystemFontSize);
    return font;
}

QHBoxLayout* rowLayout(QWidget& row) {
    // Passing the row to the constructor installs the layout on it, so the row owns the layout.
    auto* layout = new QHBoxLayout(&row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    return layout;
}

QCheckBox* makeCheckbox(const char* title, bool on) {
    auto* box = new QCheckBox(QString::fromUtf8(title));
    box->setChecked(on);
    return box;
}

// A checkbox over a read and a write: on when the read says so, and each click writes the state
// it leaves the box in.
QWidget* toggle(const char* title, const Shared& actions,
                SettingsHostActions::Read<bool> SettingsHostActions::*read,
                SettingsHostActions::Write<bool> SettingsHostActions::*write) {
    // The member pointer selects which action to read, so one builder serves many settings. An
    // unset reader shows the box off.
    const auto& reader = (*actions).*read;
    auto* box = makeCheckbox(title, reader && reader());
    const QPointer<QCheckBox> weakBox(box);
    auto& target = attachActionTarget(*box, [actions, weakBox, write] {
        platform::assertMainThread("GeneralPageControls toggle");
        if (!weakBox) {
            return;
        }
        if (const auto& writer = (*actions).*write) {
            // Qt flips the box before it emits clicked, so isChecked() is already the new state.
            writer(weakBox->isChecked());
        }
    });
    // The lambda refers to the target object itself, so the target has to live as long as this
    // connection, which ends with the box. The signal is clicked, which setChecked() does not
    // emit.
    QObject::connect(box, &QCheckBox::clicked, box, [&target] { target.fire(); });
    return box;
}

// The same for a write that answers the state it left: the box shows that answer, so a change
// the system refused leaves the box as things really are.
QWidget* answeredToggle(const char* title, const Shared& actions,
                        SettingsHostActions::Read<bool> SettingsHostActions::*read,
                        std::function<bool(bool)> SettingsHostActions::*write) {
    const auto& reader = (*actions).*read;
    auto* box = makeCheckbox(title, reader && reader());
    const QPointer<QCheckBox> weakBox(box);
    auto& target = attachActionTarget(*box, [actions, weakBox, write] {
        platform::assertMainThread("GeneralPageControls answered toggle");
        if (!weakBox) {
            return;
        }
        const auto& writer = (*actions).*write;
        // An unset writer counts as the answer false. If the user ticks the box and the write
        // returns false, the box is unticked again.
        const bool answer = writer && writer(weakBox->isChecked());
        // The write may have run an alert, during which the page could have gone.
        if (weakBox) {
            // Setting the box from code emits no clicked, so showing the answer does not start a
            // second write.
            weakBox->setChecked(answer);
        }
    });
    QObject::connect(box, &QCheckBox::clicked, box, [&target] { target.fire(); });
    return box;
}

// Row 0 is "Custom", so the chooser's rows are shifted by one against shippedPresets: rows 1, 2
// and 3 stand for entries 0, 1 and 2. Both the selection and the handler depend on the rows being
// added in that order.
QWidget* presetChooser(const Shared& actions) {
    auto* chooser = new QComboBox;
    chooser->setObjectName(QStringLiteral("settings.general.preset"));
    chooser->addItem(QString::fromUtf8(customPresetTitle));
    for (const auto& entry : shippedPresets) {
        // A string_view promises no terminating zero, so its length is passed along.
        chooser->addItem(QString::fromUtf8(entry.title.data(), qsizetype(entry.title.size())),
                         QString::fromUtf8(entry.value.data(), qsizetype(entry.value.size())));
    }
    const auto active = actions->ports.presetsOrNone().activePresetName();
    int selected = 0;
    if (active) {
        // Starts past "Custom", which has no value to compare. An active preset of "keel" selects
        // row 2; a value that no entry carries leaves row 0 selected, as does having no active
        // preset.
        for (int index = 1; index < chooser->count(); ++index) {
            if (chooser->itemData(index).toString().toStdString() == *active) {
                selected = index;
                break;
            }
        }
    }
    // Unlike clicked, currentIndexChanged also fires for changes made in code. The row is
    // therefore set before the signal is connected; the other way round, merely opening the page
    // could apply a preset.
    chooser->setCurrentIndex(selected);
    const QPointer<QComboBox> weakChooser(chooser);
    auto& target = attachActionTarget(*chooser, [actions, weakChooser] {
        platform::assertMainThread("GeneralPageControls preset chooser");
        if (!weakChooser) {
            return;
        }
        // "Custom" carries no value and applies nothing; the shipped presets follow it in their
        // own order.
        const int index = weakChooser->currentIndex() - 1;
        // Picking "Spar", row 3, gives index 2, which lies within the three entries and is handed
        // on as the preset's place.
        if (!weakChooser->currentData().isValid() || index < 0 ||
            index >= int(std::size(shippedPresets))) {
            return;
        }
        actions->ports.presetsOrNone().applyShippedPreset(index);
    });
    QObject::connect(chooser, &QComboBox::currentIndexChanged, chooser,
                     [&target] { target.fire(); });
    return chooser;
}

// A pop-up of the two cases of a shared-file preference, by their stored texts.
template <class Case>
QWidget* casePopUp(const char* objectName, const std::array<std::pair<const char*, Case>, 2>& items,
                   const std::array<const char*, 2>& values, Case stored,
                   std::function<void(Case)> write) {
    auto* popUp = new QComboBox;
    popUp->setObjectName(QString::fromUtf8(objectName));
    // The two arrays are matched by position: values[i] is the row value of items[i], so both must
    // list the cases in the same order.
    for (std::size_t index = 0; index < items.size(); ++index) {
        popUp->addItem(QString::fromUtf8(items[index].first), QString::fromUtf8(values[index]));
    }
    // A stored case that matches neither item shows the first one.
    int selected = 0;
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].second == stored) {
            selected = static_cast<int>(index);
        }
    }
    // Set before the connection below, because this signal also reports changes made in code and
    // would write the stored case back.
    popUp->setCurrentIndex(selected);
    const QPointer<QComboBox> weakPopUp(popUp);
    auto& target = attachActionTarget(*popUp, [weakPopUp, items, values, write] {
        platform::assertMainThread("GeneralPageControls pop-up");
        if (!weakPopUp || !write) {
            return;
        }
        // The case is found by the row's value, not its position. As value is a std::string, the
        // comparison below is of characters and not of pointers.
        const auto value = weakPopUp->currentData().toString().toStdString();
        for (std::size_t index = 0; index < items.size(); ++index) {
            if (value == values[index]) {
                write(items[index].second);
                return;
            }
        }
    });
    QObject::connect(popUp, &QComboBox::currentIndexChanged, popUp, [&target] { target.fire(); });
    return popUp;
}

QWidget* openingSelectionPopUp(const Shared& actions) {
    // Without a reader the pop-up shows "Everything".
    const auto stored = actions->sharedFileOpeningSelectionRead
                            ? actions->sharedFileOpeningSelectionRead()
                            : SharedConfigOpeningSelection::everything;
    // The short texts serve as row values inside the pop-up; the writer is handed the enum case.
    // The lambda wrapped around the writer is itself never empty, so it has to test for an unset
    // writer each time the user makes a change.
    return casePopUp<SharedConfigOpeningSelection>(
        "settings.general.openingSelection",
        {{{"Everything", SharedConfigOpeningSelection::everything},
          {"What you chose last time", SharedConfigOpeningSelection::lastChoice}}},
        {"everything", "lastChoice"}, stored, [actions](SharedConfigOpeningSelection mode) {
            if (actions->sharedFileOpeningSelectionWrite) {
                actions->sharedFileOpeningSelectionWrite(mode);
            }
        });
}

QWidget* reviewDetailPopUp(const Shared& actions) {
    // Without a reader the pop-up shows "Parts".
    const auto stored = actions->importReviewDetailRead ? actions->importReviewDetailRead()
                                                        : SharedConfigImportReviewDetail::parts;
    return casePopUp<SharedConfigImportReviewDetail>(
        "settings.general.reviewDetail",
        {{{"Parts", SharedConfigImportReviewDetail::parts},
          {"Parts and their values", SharedConfigImportReviewDetail::partsAndValues}}},
        {"parts", "partsAndValues"}, stored, [actions](SharedConfigImportReviewDetail detail) {
            if (actions->importReviewDetailWrite) {
                actions->importReviewDetailWrite(detail);
            }
        });
}

QWidget* reclaimRow(const Shared& actions) {
    // The status is read once, as the row is built. After that the label changes only through the
    // completion passed to the sweep.
    const auto status = actions->ports.settingsOrNone()->mediaSweepStatus();
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("settings.general.reclaim"));
    auto* layout = rowLayout(*row);
    auto* label =
        SettingsControlFactory::makePlainLabel(AssetSweepText::statusLine(status), systemFont());
    label->setObjectName(QStringLiteral("settings.general.reclaim.status"));
    const QPointer<QLabel> weakLabel(label);
    auto* button = SettingsCustomViewFactory::makePushButton(
        AssetSweepText::reclaimActionButtonTitle, [actions, weakLabel] {
            platform::assertMainThread("GeneralPageControls reclaim");
            // The completion may come after the row is gone, so it holds the label weakly and
            // drops the report in that case. It touches a widget and must therefore arrive on the
            // main thread.
            actions->ports.settingsOrNone()->reclaimUnusedMedia([weakLabel](AssetSweepStatus done) {
                platform::assertMainThread("GeneralPageControls reclaimed");
                if (weakLabel) {
                    weakLabel->setText(QString::fromStdString(AssetSweepText::statusLine(done)));
                }
            });
        });
    layout->addWidget(label, 0, Qt::AlignVCenter);
    layout->addWidget(button, 0, Qt::AlignVCenter);
    // The stretch takes up the spare width, which keeps the label and the button together at the
    // leading edge.
    layout->addStretch(1);
    return row;
}

// Asks first; only the second button, "Reset", goes on to reset and show the General page again
// so that every control reads afresh.
QWidget* resetButton(const char* title, const char* message, const char* informative,
                     const Shared& actions, bool everySetting, const WeakHost& host) {
    // The two message texts are captured as bare pointers, so they must outlive the button; the
    // string constants that make() passes do.
    return SettingsCustomViewFactory::makePushButton(
        title, [actions, everySetting, host, message, informative] {
            platform::assertMainThread("GeneralPageControls reset");
            platform::Alert alert;
            alert.style = platform::AlertStyle::warning;
            alert.messageText = message;
            alert.informativeText = informative;
            alert.buttons = {platform::AlertButton{"Cancel"}, platform::AlertButton{"Reset", true}};
            // Stays empty when the window is already gone. An empty optional differs from 1, so
            // without a question asked there is no reset; "Cancel" is 0 and ends the same way.
            std::optional<std::size_t> answer;
            // The strong reference lasts for this block, which keeps the host alive while the
            // alert runs and lets go of it before the reset.
            if (const auto window = host.lock()) {
                answer = window->runAlert(alert);
            }
            if (answer != std::size_t{1}) {
                return;
            }
            // A confirmed reset goes ahead even if the window has closed meanwhile; only showing
            // the page again needs the host.
            actions->ports.presetsOrNone().resetConfiguration(everySetting);
            // The alert's loop may have closed the window: take it again.
            if (const auto window = host.lock()) {
                window->showDestination(std::string(SettingsHostModel::generalID));
            }
        });
}

} // namespace

// Compares the key with each known one in turn and returns the first match's control. Most toggles
// share the same member types, so the compiler would accept the read of one setting paired with
// the write of another; a new branch must name both members of the same setting.
QWidget* make(const std::string& viewKey, const Shared& actions, const WeakHost& host) {
    platform::assertMainThread("GeneralPageControls::make");
    namespace Page = GeneralSettingsPage;
    using A = SettingsHostActions;
    if (viewKey == Page::automaticUpdateChecksViewKey) {
        return toggle("Automatically check for updates", actions, &A::automaticUpdateChecksRead,
                      &A::automaticUpdateChecksWrite);
    }
    if (viewKey == Page::preReleaseChannelViewKey) {
        return toggle("Get pre-release builds", actions, &A::preReleaseChannelRead,
                      &A::preReleaseChannelWrite);
    }
    if (viewKey == Page::launchAtLoginViewKey) {
        // The answering form fits here because the write returns the resulting state, which may
        // differ from the one the user asked for.
        return answeredToggle("Launch at login", actions, &A::launchAtLoginRead,
                              &A::launchAtLoginWrite);
    }
    if (viewKey == Page::reportDroppedSettingViewKey) {
        return toggle("Report a dropped setting at startup", actions, &A::dropReportRead,
                      &A::dropReportWrite);
    }
    if (viewKey == Page::recoverLostConfigViewKey) {
        return toggle("Recover a lost configuration", actions, &A::recoverLostConfigRead,
                      &A::recoverLostConfigWrite);
    }
    if (viewKey == Page::reportConfigRecoveryViewKey) {
        return toggle("Report a recovery at startup", actions, &A::reportConfigRecoveryRead,
                      &A::reportConfigRecoveryWrite);
    }
    if (viewKey == Page::keyboardAccessViewKey) {
        return toggle("Keyboard access", actions, &A::keyboardAccessRead, &A::keyboardAccessWrite);
    }
    if (viewKey == Page::hideSystemDockViewKey) {
        return answeredToggle("Hide the system dock", actions, &A::hideSystemDockRead,
                              &A::hideSystemDockWrite);
    }
    if (viewKey == Page::activePresetViewKey) {
        return presetChooser(actions);
    }
    if (viewKey == Page::explainSharedFileViewKey) {
        return toggle("Explain what a shared file carries", actions, &A::explainSharedFileRead,
                      &A::explainSharedFileWrite);
    }
    if (viewKey == Page::sharedFileOpeningSelectionViewKey) {
        return openingSelectionPopUp(actions);
    }
    if (viewKey == Page::importReviewDetailViewKey) {
        return reviewDetailPopUp(actions);
    }
    if (viewKey == Page::resetArrangementViewKey) {
        // The false is handed on as everySetting; that flag and the texts are all that separate
        // this button from the full reset below.
        return resetButton("Reset Arrangement\u2026", resetArrangementMessage,
                           resetArrangementInformative, actions, false, host);
    }
    if (viewKey == Page::resetAllSettingsViewKey) {
        return resetButton("Reset All Settings\u2026", resetAllSettingsMessage,
                           resetAllSettingsInformative, actions, true, host);
    }
    if (viewKey == Page::reclaimUnusedMediaViewKey) {
        // This row acts on request, while the toggle for the automatic key below only reads and
        // writes a preference.
        return reclaimRow(actions);
    }
    if (viewKey == Page::reclaimUnusedMediaAutomaticViewKey) {
        return toggle(AssetSweepText::automaticToggleLabel, actions,
                      &A::reclaimUnusedMediaAutomaticRead, &A::reclaimUnusedMediaAutomaticWrite);
    }
    // A grant row is made only for a grant this desktop gives, and it gives none: no control.
    return nullptr;
}

} // namespace vorlane::GeneralPageControls
