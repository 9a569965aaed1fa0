// The view under the text of the alert that reviews a received file before it is loaded: what the
// file says it is, two captions, Select All and Deselect All, and a scrolling list with one line
// per part of the file (a checkbox for each part offered, a plain line for the others) and, when
// the detail level asks for them, one line per value under each part. The user's choice lives in
// `selection`, which the alert reads once it closes; the view changes nothing stored itself.
#pragma once

#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigPartSelection.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QWidget;

namespace vorlane {

// Main thread only. The view owns its widget: the widget ends with the view (unless Qt ended it
// first), and the widget's controls act on the view only while both are there.
class SharedConfigImportReviewView final {
public:
    static constexpr int width = 460;
    static constexpr int height = 408;
    static constexpr int inset = 16;
    static constexpr int lineWidth = 400;
    static constexpr int valueIndent = 16;
    static constexpr int listHeight = 220;

    // Built at once for one review, starting from `selection`; nothing else makes one.
    static std::unique_ptr<SharedConfigImportReviewView> make(SharedConfigImportReview review,
                                                              SharedConfigImportReviewDetail detail,
                                                              SharedConfigPartSelection selection);

    SharedConfigImportReviewView(const SharedConfigImportReviewView&) = delete;
    SharedConfigImportReviewView& operator=(const SharedConfigImportReviewView&) = delete;
    ~SharedConfigImportReviewView();

    // The parts offered and those checked, as the user left them.
    const SharedConfigPartSelection& selection() const { return selection_; }
    const SharedConfigImportReview& review() const { return review_; }
    SharedConfigImportReviewDetail detail() const { return detail_; }

    // The widget to show; null once Qt has ended it.
    QWidget* view() const;
    // The checkbox of each part offered, by part id.
    const std::map<std::string, QCheckBox*>& boxes() const { return boxes_; }
    QPushButton& selectAllButton() const { return *selectAll_; }
    QPushButton& deselectAllButton() const { return *deselectAll_; }
    QScrollArea& scrollView() const { return *scrollView_; }
    // The views of the list, in order: one per part line, then one per value line under it.
    const std::vector<QWidget*>& lineViews() const { return lineViews_; }

    // The text of each review row's part line, in review order, whatever the detail level.
    const std::vector<std::string>& rowLines() const { return rowLines_; }
    // The name, author and description lines of the header.
    const std::vector<std::string>& headerLines() const { return headerLines_; }
    // The text of each value line, in list order; none with the parts detail.
    const std::vector<std::string>& valueLines() const { return valueLines_; }

private:
    struct Root;

    SharedConfigImportReviewView(SharedConfigImportReview review,
                                 SharedConfigImportReviewDetail detail,
                                 SharedConfigPartSelection selection);
    void buildContent();
    // What the file says it is: its name, author and description.
    void addHeader(QVBoxLayout& outer);
    void addSelectionButtons(QVBoxLayout& outer, QWidget& root);
    // The list: a part line per row, its value lines under it.
    QWidget* buildList(QWidget& root);
    // A part's line: a box to take it or leave it where the file offers it, else its words.
    void addPartLine(QVBoxLayout& list, const SharedConfigImportReviewRow& row, QWidget& root);
    void addValueLines(QVBoxLayout& list, const SharedConfigImportReviewRow& row);
    // Replaces the selection and shows it on every box.
    void show(SharedConfigPartSelection selection);

    SharedConfigPartSelection selection_;
    SharedConfigImportReview review_;
    SharedConfigImportReviewDetail detail_;
    std::map<std::string, QCheckBox*> boxes_;
    std::unique_ptr<Root> root_;
    QPushButton* selectAll_ = nullptr;
    QPushButton* deselectAll_ = nullptr;
    QScrollArea* scrollView_ = nullptr;
    std::vector<QWidget*> lineViews_;
    std::vector<std::string> rowLines_;
    std::vector<std::string> headerLines_;
    std::vector<std::string> valueLines_;
};

} // namespace vorlane
