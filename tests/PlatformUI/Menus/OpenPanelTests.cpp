// The open panel on the toolkit's file dialog: it starts where asked, with the prompt and the
// message, offers only the content types asked for, and answers the chosen file or none.
#include "Platform/UI/OpenPanels.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLabel>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace vorlane::platform {
namespace {

// Runs `answer` on the open panel once it shows.
void whenShown(std::function<void(QFileDialog&)> answer) {
    QTimer::singleShot(0, [answer = std::move(answer)] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == "open-panel" && widget->isVisible()) {
                answer(*qobject_cast<QFileDialog*>(widget));
                return;
            }
        }
        ADD_FAILURE() << "no open panel showed";
    });
}

class LiveOpenPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("vorlane-open-panel-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "org.example.Editor.desktop") << "[Desktop Entry]\n";
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }

    std::filesystem::path folder;
};

TEST_F(LiveOpenPanelTest, ThePanelStartsWhereAskedAndAnswersTheChosenFile) {
    OpenPanelRequest request;
    request.directory = folder.string();
    request.prompt = "Open";
    request.message = "Choose an application to open this item";
    request.contentTypes = {"application/x-desktop"};
    whenShown([&](QFileDialog& dialog) {
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), folder.string());
        EXPECT_EQ(dialog.windowTitle().toStdString(), request.message);
        EXPECT_EQ(dialog.labelText(QFileDialog::Accept).toStdString(), "Open");
        EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(dialog.mimeTypeFilters(), QStringList{"application/x-desktop"});
        dialog.selectFile(QString::fromStdString((folder / "org.example.Editor.desktop").string()));
        static_cast<QDialog&>(dialog).accept();
    });
    EXPECT_EQ(QtOpenPanelPresenter().runModal(request),
              (folder / "org.example.Editor.desktop").string());

    whenShown([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(QtOpenPanelPresenter().runModal(request), std::nullopt);
}

TEST_F(LiveOpenPanelTest, APanelOfSeveralTypesOpensShowingTheFilesOfEveryOne) {
    std::ofstream(folder / "a.png") << "png";
    std::ofstream(folder / "b.jpg") << "jpeg";
    OpenPanelRequest request;
    request.directory = folder.string();
    request.contentTypes = {"image/png", "image/jpeg"};
    QString shown;
    QStringList filters;
    QStringList mimeTypes;
    whenShown([&](QFileDialog& dialog) {
        shown = dialog.selectedNameFilter();
        filters = dialog.nameFilters();
        mimeTypes = dialog.mimeTypeFilters();
        dialog.reject();
    });
    EXPECT_EQ(QtOpenPanelPresenter().runModal(request), std::nullopt);
    EXPECT_TRUE(shown.contains("*.png")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("*.jpg")) << shown.toStdString();
    // Each type's own filter is still offered after it.
    EXPECT_EQ(filters.size(), 3);
    EXPECT_EQ(filters.value(0), shown);
    EXPECT_EQ(mimeTypes, (QStringList{"image/png", "image/jpeg"}));
}

TEST_F(LiveOpenPanelTest, ATypeTheToolkitDoesNotKnowIsListedByTheProgramsOwnExtensions) {
    std::ofstream(folder / "a.png") << "png";
    std::ofstream(folder / "wave.frag") << "void main() {}";
    OpenPanelRequest request;
    request.directory = folder.string();
    // The fragment shader's type is the program's own: no MIME database names it.
    request.contentTypes = {"image/png", "x-shader/x-fragment"};
    QString shown;
    QStringList filters;
    whenShown([&](QFileDialog& dialog) {
        shown = dialog.selectedNameFilter();
        filters = dialog.nameFilters();
        dialog.reject();
    });
    EXPECT_EQ(QtOpenPanelPresenter().runModal(request), std::nullopt);
    EXPECT_TRUE(shown.contains("*.frag")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("*.png")) << shown.toStdString();
    ASSERT_EQ(filters.size(), 3);
    EXPECT_TRUE(filters.value(2).contains("(*.frag)")) << filters.value(2).toStdString();
}

TEST_F(LiveOpenPanelTest, ALongMessageIsShownWholeInThePanelAndItsFirstSentenceIsTheTitle) {
    OpenPanelRequest request;
    request.directory = folder.string();
    request.message = "Choose media for the bar to wear. It accepts pictures, videos, pages and "
                      "shaders. It draws up to 12 megapixels.";
    QString title;
    QString shownMessage;
    whenShown([&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("open-panel-message"))) {
            shownMessage = label->isVisible() ? label->text() : QString();
        }
        dialog.reject();
    });
    EXPECT_EQ(QtOpenPanelPresenter().runModal(request), std::nullopt);
    EXPECT_EQ(title.toStdString(), "Choose media for the bar to wear.");
    EXPECT_EQ(shownMessage.toStdString(), request.message);
}

} // namespace
} // namespace vorlane::platform
