// The chooser of an icon from the desktop's icon theme, opened from the Customize Item window: a
// search field over the list of the theme's icon names, each drawn beside its name. Choosing a
// row (a click, or Return on the marked one) hands its name on and closes the chooser; Escape
// closes it with nothing chosen.
#pragma once

#include <functional>
#include <string>
#include <vector>

class QDialog;
class QLineEdit;
class QListView;
class QSortFilterProxyModel;
class QStringListModel;
class QWidget;

namespace vorlane {

class IconChooser final {
public:
    static constexpr const char* title = "Choose an Icon";
    static constexpr const char* searchPlaceholder = "Search icons";
    static constexpr int width = 320;
    static constexpr int height = 380;

    // A dialog over `parent`, not shown yet, listing `names` in their order. Main thread.
    IconChooser(QWidget& parent, std::vector<std::string> names,
                std::function<void(const std::string&)> chosen);
    ~IconChooser();
    IconChooser(const IconChooser&) = delete;
    IconChooser& operator=(const IconChooser&) = delete;

    QDialog& dialog() const { return *dialog_; }
    QLineEdit& searchField() const { return *search_; }
    QListView& list() const { return *list_; }
    // The names the list shows now, as the search leaves them, top to bottom.
    std::vector<std::string> shownNames() const;
    // Shows the dialog with the focus in its search field.
    void open();
    // Lists `names` in their order in place of those listed, as the search typed so far leaves
    // them: names listed while the chooser is open (a theme's names read meanwhile).
    void showNames(const std::vector<std::string>& names);

private:
    void choose(const std::string& name);
    // Marks the first row the search leaves, if any.
    void markFirstRow();

    std::function<void(const std::string&)> chosen_;
    QDialog* dialog_ = nullptr;
    QLineEdit* search_ = nullptr;
    QListView* list_ = nullptr;
    QSortFilterProxyModel* filter_ = nullptr;
    QStringListModel* names_ = nullptr;
};

} // namespace vorlane
