// What the end-to-end bar tests on a real X server share: the desktop entries and icons of the
// test applications in scratch folders standing in for the user's and the system's, and
// readings of what the render coordinator shows on the panel.
#pragma once

#include "Platform/UI/Panel.h"
#include "Sources/Windows/WindowSource.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace vorlane::test_support {

// The colours of the two test applications' icons, so the screenshot shows whose icon is where.
inline const QColor terminalColor(220, 40, 40);
inline const QColor probeColor(40, 80, 220);

inline const std::string terminalEntry = "org.example.Terminal.desktop";
inline const std::string probeEntry = "org.example.Probe.desktop";

// Twelve more applications for a crowded bar: org.example.App01 to org.example.App12, whose
// windows carry the class "appNN,AppNN", each with an icon of its own hue.
inline constexpr int numberedApplicationCount = 12;
inline std::string numberedApplication(int number) {
    return std::string(number < 10 ? "App0" : "App") + std::to_string(number);
}
inline std::string numberedEntry(int number) {
    return "org.example." + numberedApplication(number) + ".desktop";
}
inline std::string numberedClass(int number) {
    std::string instance = numberedApplication(number);
    instance[0] = 'a';
    return instance + "," + numberedApplication(number);
}
inline QColor numberedColor(int number) {
    return QColor::fromHsv((number * 360 / (numberedApplicationCount + 1)) % 360, 200, 200);
}

// Desktop entries and icons of the test applications in a scratch data folder that stands in for
// the system's, and a scratch configuration folder (GIO reads the folders once per process, so
// they are set before any test runs).
class ScratchApplications : public ::testing::Environment {
public:
    ScratchApplications(std::string name, std::string testClient)
        : name_(std::move(name)), testClient_(std::move(testClient)) {}

    void SetUp() override {
        root = std::filesystem::temp_directory_path() / (name_ + "-" + std::to_string(::getpid()));
        const auto applications = root / "home" / "applications";
        const auto icons = root / "home" / "icons" / "hicolor" / "48x48" / "apps";
        std::filesystem::create_directories(applications);
        std::filesystem::create_directories(icons);
        std::filesystem::create_directories(root / "system");
        std::filesystem::create_directories(root / "config");
        write(applications / terminalEntry,
              "[Desktop Entry]\nType=Application\nName=Example Terminal\n"
              "Icon=org.example.Terminal\nExec=xterm\nStartupWMClass=XTerm\n");
        write(applications / probeEntry,
              "[Desktop Entry]\nType=Application\nName=Probe\nIcon=org.example.Probe\nExec=" +
                  testClient_ + " --class probe,Probe\nStartupWMClass=Probe\n");
        // A theme folder is a theme only with its index, as the system's hicolor has one.
        write(root / "home" / "icons" / "hicolor" / "index.theme",
              "[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n[48x48/apps]\nSize=48\n"
              "Context=Applications\nType=Threshold\n");
        paintIcon(icons / "org.example.Terminal.png", terminalColor);
        paintIcon(icons / "org.example.Probe.png", probeColor);
        for (int number = 1; number <= numberedApplicationCount; ++number) {
            const std::string name = numberedApplication(number);
            write(applications / numberedEntry(number),
                  "[Desktop Entry]\nType=Application\nName=Example " + name +
                      "\nIcon=org.example." + name + "\nExec=" + testClient_ + " --class " +
                      numberedClass(number) + "\nStartupWMClass=" + name + "\n");
            paintIcon(icons / ("org.example." + name + ".png"), numberedColor(number));
        }
        // The system's shared MIME database stands in the scratch system folder, as a desktop's
        // data folders hold it, so that files have their types.
        for (const char* system : {"/usr/share/mime", "/usr/local/share/mime"}) {
            std::error_code absent;
            if (std::filesystem::exists(std::filesystem::path(system) / "mime.cache", absent)) {
                std::filesystem::create_directory_symlink(system, root / "system" / "mime", absent);
                break;
            }
        }
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }
    // A 48-pixel icon: a filled disc with a clear margin, which the normaliser crops.
    static void paintIcon(const std::filesystem::path& path, const QColor& color) {
        QImage image(48, 48, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QRectF(6, 6, 36, 36));
        painter.end();
        image.save(QString::fromStdString(path.string()), "PNG");
    }

    std::string name_;
    std::string testClient_;
    std::filesystem::path root;
};

// The application an item stands for: its window's, or the one an application group is named
// after.
inline std::optional<std::string> applicationOf(const SourceItem& item) {
    if (auto bundle = WindowSource::bundleID(item.traits)) {
        return bundle;
    }
    constexpr std::string_view groupPrefix = "group:app:";
    if (item.identity.token.rfind(groupPrefix, 0) == 0) {
        return item.identity.token.substr(groupPrefix.size());
    }
    return std::nullopt;
}

// The applications of the items on the bar, sorted, one entry per item.
inline std::vector<std::string> applicationsOn(const RenderCoordinator& coordinator) {
    std::vector<std::string> found;
    for (const auto& item : coordinator.itemViewSourceItems()) {
        if (auto application = applicationOf(item)) {
            found.push_back(*application);
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

// What the bar shows, for failure messages.
inline std::string describe(const RenderCoordinator& coordinator) {
    std::string text;
    const RenderCoordinator& state = coordinator;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        const auto image = state.itemViews()[i]->imageView();
        text += item.identity.token + " [" + applicationOf(item).value_or("-") + "] " +
                (image && image->image() ? (image->image()->isTemplate() ? "stand-in" : "icon")
                                         : "no image") +
                "; ";
    }
    return text;
}

// Whether the view of the application's item shows a real icon (no stand-in shape).
inline bool showsIcon(const RenderCoordinator& coordinator, const std::string& application) {
    const RenderCoordinator& state = coordinator;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (applicationOf(state.itemViewSourceItems()[i]) == application) {
            const auto image = state.itemViews()[i]->imageView();
            return image && image->image() && !image->image()->isTemplate();
        }
    }
    return false;
}

// Whether any item view or member view is still gliding or fading: items move between passes,
// so a screenshot taken before they settle can catch an icon half faded in.
inline bool itemViewsMove(const RenderCoordinator& coordinator) {
    for (const auto& view : coordinator.itemViews()) {
        if (view->layer()->hasAnimations()) {
            return true;
        }
        for (const auto& member : view->subviews()) {
            if (member->layer()->hasAnimations()) {
                return true;
            }
        }
    }
    return false;
}

// Whether the bar stands shown and whole: not slid off its edge, no glide under way, and the bar's
// rectangle on the panel. The panel may stand taller than the bar: items that rise under the
// pointer (one the bar came out under, one it has just left) take a transparent reserve.
inline bool barShownWhole(BarPanelSubstrate& substrate) {
    const platform::Rect panel = substrate.panel().frame();
    return !substrate.concealment().isSlidOffEdge && panel == substrate.panelFrame() &&
           panel.unionWith(substrate.currentFrame()) == panel;
}

// The panel drawn now, written as a PNG artifact into `folder`.
inline QImage panelScreenshot(platform::Panel& panel, const std::string& folder,
                              const std::string& name) {
    panel.display();
    const platform::Bitmap& drawn = panel.lastDrawn();
    QImage image(reinterpret_cast<const uchar*>(drawn.pixels.data()), drawn.width, drawn.height,
                 drawn.width * 4, QImage::Format_ARGB32_Premultiplied);
    QImage copy = image.copy();
    std::filesystem::create_directories(folder);
    copy.save(QString::fromStdString(folder + "/" + name), "PNG");
    return copy;
}

inline QImage panelScreenshot(BarPanelSubstrate& substrate, const std::string& folder,
                              const std::string& name) {
    return panelScreenshot(substrate.panel(), folder, name);
}

inline bool showsColour(const QImage& image, const QColor& colour) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (std::abs(pixel.red() - colour.red()) < 12 &&
                std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12) {
                return true;
            }
        }
    }
    return false;
}

} // namespace vorlane::test_support
