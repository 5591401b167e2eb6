// The text windows of the program: one serves the result slot, one the two
// graph-file slots (row file, column file, or both side by side or one above
// the other). Each half is a plain-text view read from its slot's file; a
// result file too large to hold whole is streamed and shown cut short, and
// such a view can neither be edited nor saved from its text.
#pragma once

#include "matrix/core/SlotTable.h"
#include "matrix/core/SlotWindow.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class GaugeLoader;
class QMenu;
class QPlainTextEdit;

namespace tavrel::app {
struct TChildParams;
}

class TTextForm : public QWidget, public tavrel::app::SlotWindow {
    Q_OBJECT
  public:
    // The window shows files of the slots of `table`, which outlives it.
    explicit TTextForm(tavrel::app::SlotTable& table, QWidget* parent = nullptr);
    ~TTextForm() override;

    // What the window asks of the main window.
    struct Services {
        // Which files the graph window shows: 2 both, 1 column only, 0 row only.
        std::function<int()> graphFilesChoice;
        std::function<bool(int slot)> modifiedOk;
        // Both halves' questions make one round: a Discard at the first
        // takes effect only when the second passes too (true).
        std::function<void()> beginQuestions;
        std::function<void(bool goThrough)> endQuestions;
        std::function<void()> slotsChanged;
        // Popup menu commands: Save As with the tag of SaveAsClick (3 graph
        // row, 4 graph column, 6 a fresh RESULT.TXT, 5 the named result
        // file), Append Results, and the Fonts dialog.
        std::function<void(int tag)> saveAs;
        std::function<void()> appendResults;
        std::function<void()> fontDialog;
    };

    // Size limits of the result view: files of StreamBytes() or more are
    // streamed with progress, and at most MaxReadBytes() are read. Fixed
    // for the program; tests lower them.
    static qint64& StreamBytes();
    static qint64& MaxReadBytes();
    // 1: the two graph files side by side; 0: one above the other.
    static int& SplitDirection();

    // Binds the current slot to its half (the second for the graph column
    // slot) and takes its stored geometry.
    void PositionWindow();
    void SetCaption();
    void SetFont(const QFont& font);
    // Reads the half's file; false (after "File access error") when it
    // cannot be opened.
    bool SetupWindow(int half);
    // Streams the half's file with the gauge; returns the bytes read.
    qint64 LoadFile(int half);
    void FormResize();
    // Asks ModifiedOK for each half's slot; false keeps the window open.
    bool FormCloseQuery();
    void FormClose();

    QPlainTextEdit* half(int index) const { return edits_[index]; }
    tavrel::app::TChildParams* slotOf(int index) const { return slots_[index]; }
    const QString& filePath(int index) const { return paths_[index]; }
    bool isResultWindow() const;
    // True when the half shows less than its file holds.
    bool Truncated(int index) const { return truncated_[index]; }
    // True when the user changed the half's text (Replace in the result).
    bool TextChanged(int index) const;
    // The half that has (or last had) the focus.
    int focusedHalf() const;

    // Copies the focused half's selection through the clipboard service.
    void CopySelection();
    void SelectAll();

    // Services of the main window.
    void setGauge(GaugeLoader* gauge) { gauge_ = gauge; }
    void setServices(Services services) { services_ = std::move(services); }
    const Services& services() const { return services_; }

    // The tag Save As uses for the half's slot.
    int SaveAsTag(int index) const;
    void WordWrapClick();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    tavrel::app::SlotTable& slotTable_;
    // The widget that carries the window's place: its frame in the main
    // window, or itself.
    QWidget* placedWidget();
    void popupMenu(int index, const QPoint& globalPos);
    void showTruncationInfo(int index, qint64 size, qint64 read);

    // The two halves: the row file (or the result) and the column file.
    QPlainTextEdit* edits_[2] = {nullptr, nullptr};
    QMenu* popup_ = nullptr;
    Services services_;
    tavrel::app::TChildParams* slots_[2] = {nullptr, nullptr};
    QString paths_[2];
    bool truncated_[2] = {false, false};
    bool laidOut_ = false;
    int lastFocus_ = 0;
    GaugeLoader* gauge_ = nullptr;
};
