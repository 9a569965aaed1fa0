// Alerts on a QDialog, and the scripted presenter.
#include "Platform/UI/Alerts.h"
#include "Platform/UI/QtAlertDialog.h"

#include "Platform/Scheduling/MainThread.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace vorlane::platform {

namespace {

class AlertDialog final : public QDialog {
public:
    explicit AlertDialog(std::optional<std::size_t> closeAnswer) : closeAnswer_(closeAnswer) {}
    std::size_t chosen = 0;

    void reject() override {
        // Without an answer for closing there is no way out but a button.
        if (closeAnswer_) {
            chosen = *closeAnswer_;
            QDialog::reject();
        }
    }

private:
    std::optional<std::size_t> closeAnswer_;
};

} // namespace

struct AccessoryLoan::Held {
    QPointer<QWidget> accessory;
};

AccessoryLoan::AccessoryLoan(QWidget* accessory) : held_(std::make_unique<Held>(Held{accessory})) {}

AccessoryLoan::~AccessoryLoan() {
    if (held_->accessory) {
        held_->accessory->hide();
        held_->accessory->setParent(nullptr);
    }
}

int runDialogInFront(QDialog& dialog) {
    dialog.setModal(true);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    return dialog.exec();
}

namespace {

// The alert's icon, texts, field and accessory over its row of buttons, laid into the dialog;
// the text field, when it has one.
QLineEdit* layOutAlert(AlertDialog& dialog, const Alert& alert, QWidget* accessory,
                       const QString& name) {
    auto buttons = alert.buttons;
    if (buttons.empty()) {
        buttons.push_back({"OK", false});
    }
    dialog.setObjectName(name);
    auto* layout = new QVBoxLayout(&dialog);
    auto* top = new QHBoxLayout;
    const QStyle::StandardPixmap iconKind =
        alert.style == AlertStyle::critical        ? QStyle::SP_MessageBoxCritical
        : alert.style == AlertStyle::informational ? QStyle::SP_MessageBoxInformation
                                                   : QStyle::SP_MessageBoxWarning;
    auto* icon = new QLabel;
    icon->setPixmap(dialog.style()->standardIcon(iconKind).pixmap(48, 48));
    // The texts take what width the window has beyond the icon, as wide as its title needs.
    icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* message = new QLabel(QString::fromStdString(alert.messageText));
    QFont bold = message->font();
    bold.setBold(true);
    message->setFont(bold);
    message->setWordWrap(true);
    texts->addWidget(message);
    // Always there, hidden while empty: a standing alert's text may come later.
    auto* info = new QLabel(QString::fromStdString(alert.informativeText));
    info->setObjectName(QStringLiteral("informative"));
    info->setWordWrap(true);
    info->setVisible(!alert.informativeText.empty());
    texts->addWidget(info);
    QLineEdit* field = nullptr;
    if (alert.textField) {
        field = new QLineEdit(QString::fromStdString(*alert.textField));
        texts->addWidget(field);
    }
    if (accessory) {
        texts->addWidget(accessory);
        accessory->show();
    }
    top->addLayout(texts, 1);
    layout->addLayout(top);
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        auto* button = new QPushButton(QString::fromStdString(buttons[i].title));
        button->setObjectName(name + QStringLiteral("-button-%1").arg(i));
        if (buttons[i].destructive) {
            button->setProperty("destructive", true);
            button->setStyleSheet(QStringLiteral("color: #c8102e;"));
        }
        if (i == 0) {
            button->setDefault(true);
        }
        QObject::connect(button, &QPushButton::clicked, &dialog, [&dialog, i] {
            dialog.chosen = i;
            dialog.accept();
        });
        row->addWidget(button);
    }
    layout->addLayout(row);
    return field;
}

} // namespace

AlertResponse runAlertDialog(const Alert& alert, QWidget* accessory,
                             const AlertDialogStyle& style) {
    assertMainThread("runAlertDialog");
    AlertDialog dialog(style.closeAnswer);
    // Made after the dialog, so it ends first.
    AccessoryLoan loan(accessory);
    QLineEdit* field = layOutAlert(dialog, alert, accessory, QString::fromStdString(style.name));
    runDialogInFront(dialog);
    return {dialog.chosen, field ? field->text().toStdString() : std::string()};
}

std::optional<std::vector<std::uint8_t>> alertPNG(const Alert& alert) {
    assertMainThread("alertPNG");
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return std::nullopt;
    }
    AlertDialog dialog(std::nullopt);
    (void)layOutAlert(dialog, alert, nullptr, QStringLiteral("alert"));
    dialog.setAttribute(Qt::WA_DontShowOnScreen);
    dialog.adjustSize();
    const QSize size = dialog.size();
    if (size.isEmpty()) {
        return std::nullopt;
    }
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(dialog.palette().color(QPalette::Window));
    dialog.render(&picture);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

namespace {

// Escape and closing (the title bar's close button too) answer "Cancel" where there is one,
// else "Not Now" or "Later" (an offer put off), else "Hide" (an alert that only stands beside
// work going on); a message whose one button only acknowledges it ("OK", "Close") closes as
// that button would, since closing it decides nothing.
std::optional<std::size_t> cancelAnswer(const Alert& alert) {
    for (const std::string_view title : {"Cancel", "Not Now", "Later", "Hide"}) {
        for (std::size_t i = 0; i < alert.buttons.size(); ++i) {
            if (alert.buttons[i].title == title) {
                return i;
            }
        }
    }
    if (alert.buttons.size() == 1 &&
        (alert.buttons.front().title == "OK" || alert.buttons.front().title == "Close")) {
        return 0;
    }
    return std::nullopt;
}

// A dialog standing beside the program; it deletes itself once it closes.
class QtShownAlert final : public ShownAlert {
public:
    explicit QtShownAlert(AlertDialog* dialog) : dialog_(dialog) {}
    ~QtShownAlert() override = default;

    void setInformativeText(const std::string& text) override {
        if (!dialog_) {
            return;
        }
        if (auto* info = dialog_->findChild<QLabel*>(QStringLiteral("informative"))) {
            info->setText(QString::fromStdString(text));
            info->setVisible(!text.empty());
        }
    }
    void close() override {
        if (dialog_) {
            takenDown = true;
            dialog_->hide();
            dialog_->deleteLater();
            dialog_.clear();
        }
    }
    bool isOpen() const override { return dialog_ && dialog_->isVisible(); }
    void bringForward() override {
        if (dialog_) {
            dialog_->show();
            dialog_->raise();
            dialog_->activateWindow();
        }
    }
    // The dialog closed by itself (a button, Escape).
    void ended() { dialog_.clear(); }

    bool takenDown = false;

private:
    QPointer<AlertDialog> dialog_;
};

} // namespace

namespace {

// What a title bar takes besides its title: the window's icon and its three buttons, with their
// margins, as the window managers draw them.
constexpr int titleBarRoom = 128;

// A window manager cuts a title wider than its title bar in the middle, so a long message read
// "Vorlane 1.4.0 could…be installed": the window is made as wide as its title needs, in the bold
// face title bars use, as far as two thirds of its screen allow.
void widenForTitle(QDialog& dialog) {
    QFont bold = QApplication::font();
    bold.setBold(true);
    const int wanted = QFontMetrics(bold).horizontalAdvance(dialog.windowTitle()) + titleBarRoom;
    const QScreen* screen = dialog.screen() ? dialog.screen() : QGuiApplication::primaryScreen();
    const int most = screen ? screen->availableGeometry().width() * 2 / 3 : wanted;
    dialog.setMinimumWidth(std::max(dialog.minimumWidth(), std::min(wanted, most)));
}

} // namespace

AlertResponse QtAlertPresenter::runModal(const Alert& alert) {
    assertMainThread("QtAlertPresenter.runModal");
    AlertDialogStyle style;
    style.closeAnswer = cancelAnswer(alert);
    return runAlertDialog(alert, nullptr, style);
}

std::shared_ptr<ShownAlert> QtAlertPresenter::show(const Alert& alert,
                                                   std::function<void(AlertResponse)> answered) {
    assertMainThread("QtAlertPresenter.show");
    auto* dialog = new AlertDialog(cancelAnswer(alert));
    QLineEdit* field = layOutAlert(*dialog, alert, nullptr, QStringLiteral("alert"));
    // A window of its own: no modality, so every other window of the program keeps its input;
    // titled by its message, so the window manager's lists tell it from the program's others.
    dialog->setWindowTitle(QString::fromStdString(alert.messageText));
    widenForTitle(*dialog);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setModal(false);
    auto shown = std::make_shared<QtShownAlert>(dialog);
    const std::weak_ptr<QtShownAlert> weak = shown;
    QObject::connect(dialog, &QDialog::finished, dialog,
                     [dialog, field, weak, answered = std::move(answered)](int) {
                         const auto held = weak.lock();
                         const bool takenDown = held && held->takenDown;
                         AlertResponse response{dialog->chosen, field ? field->text().toStdString()
                                                                      : std::string()};
                         dialog->deleteLater();
                         if (held) {
                             held->ended();
                         }
                         if (!takenDown && answered) {
                             answered(std::move(response));
                         }
                     });
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return shown;
}

namespace {

// What a presenter that only answers hands back: the alert is down already.
class AnsweredAlert final : public ShownAlert {
public:
    void setInformativeText(const std::string&) override {}
    void close() override {}
    bool isOpen() const override { return false; }
};

} // namespace

std::shared_ptr<ShownAlert> AlertPresenter::show(const Alert& alert,
                                                 std::function<void(AlertResponse)> answered) {
    auto response = runModal(alert);
    if (answered) {
        answered(std::move(response));
    }
    return std::make_shared<AnsweredAlert>();
}

void ScriptedAlertPresenter::answerNext(std::size_t button, std::string text) {
    answers_.push_back({button, std::move(text)});
}

struct ScriptedAlertPresenter::Standing final : ShownAlert {
    Alert alert;
    std::function<void(AlertResponse)> answered;
    bool open = true;
    // The presenter's count of alerts brought forward.
    std::shared_ptr<std::size_t> broughtForward;

    void setInformativeText(const std::string& text) override {
        if (open) {
            alert.informativeText = text;
        }
    }
    void close() override { open = false; }
    bool isOpen() const override { return open; }
    void bringForward() override {
        if (open) {
            ++*broughtForward;
        }
    }
};

std::size_t ScriptedAlertPresenter::broughtForward() const {
    return *broughtForward_;
}

std::vector<Alert> ScriptedAlertPresenter::standing() const {
    std::vector<Alert> alerts;
    for (const auto& held : standing_) {
        if (held->open) {
            alerts.push_back(held->alert);
        }
    }
    return alerts;
}

bool ScriptedAlertPresenter::answerShown(std::size_t button) {
    std::erase_if(standing_, [](const auto& held) { return !held->open; });
    if (standing_.empty()) {
        return false;
    }
    const auto held = standing_.front();
    standing_.erase(standing_.begin());
    if (button >= std::max<std::size_t>(held->alert.buttons.size(), 1)) {
        throw std::out_of_range("the script chose a button the alert does not have");
    }
    held->open = false;
    if (held->answered) {
        held->answered(AlertResponse{button, {}});
    }
    return true;
}

std::shared_ptr<ShownAlert>
ScriptedAlertPresenter::show(const Alert& alert, std::function<void(AlertResponse)> answered) {
    assertMainThread("ScriptedAlertPresenter.show");
    if (!holdShown_) {
        return AlertPresenter::show(alert, std::move(answered));
    }
    shown_.push_back(alert);
    auto held = std::make_shared<Standing>();
    held->alert = alert;
    held->answered = std::move(answered);
    held->broughtForward = broughtForward_;
    standing_.push_back(held);
    return held;
}

AlertResponse ScriptedAlertPresenter::runModal(const Alert& alert) {
    assertMainThread("ScriptedAlertPresenter.runModal");
    shown_.push_back(alert);
    if (whileOpen_) {
        whileOpen_();
    }
    if (answers_.empty()) {
        return {0, alert.textField.value_or(std::string())};
    }
    auto answer = std::move(answers_.front());
    answers_.erase(answers_.begin());
    const std::size_t count = std::max<std::size_t>(alert.buttons.size(), 1);
    if (answer.button >= count) {
        throw std::out_of_range("the script chose a button the alert does not have");
    }
    if (!alert.textField) {
        answer.text.clear();
    }
    return answer;
}

} // namespace vorlane::platform
