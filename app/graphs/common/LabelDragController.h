// Moves, turns and edits the labels and legends of every graph window. A
// window registers itself as a host with its labels and legends; the
// controller watches the host's mouse events:
// - a left drag moves a label (adding the movement to its offset for the
//   current axis pair) or a whole legend with its companions; with Ctrl held
//   the drag keeps to the direction of its first movement;
// - a right drag turns a contour label in steps of half a degree;
// - a double click edits a label in place (Enter or leaving the box commits,
//   Escape keeps the old text) or opens a legend's order dialog.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

class QAction;
class QFont;
class QLineEdit;
class QMouseEvent;
class QPainter;
class QWidget;

namespace graphs {

struct GraphDrawState;
class TLegendPlot;
class TMyLabel;
class TMyContourLabel;

class LabelDragController : public QObject {
    Q_OBJECT
  public:
    static LabelDragController& instance();

    struct HostOptions {
        // The draw state of the window's graph: the drag, turn and edit flags
        // its painting reads. Every host sets it.
        GraphDrawState* drawState = nullptr;
        // The axis pair (1..3) the window shows; labels keep one offset each.
        std::function<int()> currentAxisPair;
        // Called after a label took an edited text, so the window's stored
        // texts follow; the window is then laid out again.
        std::function<void(TMyLabel*)> labelEdited;
        // The font contour labels are measured in when turned.
        std::function<QFont()> contourMeasureFont;
        // Told which contour label is being turned.
        std::function<void(TMyContourLabel*)> turningLabel;
    };

    struct LegendRegistration {
        TLegendPlot* legend = nullptr;
        // Labels that move with the legend (its title and entries).
        std::function<std::vector<TMyLabel*>()> companions;
        // Chart legends move a companion only while it is visible.
        bool onlyVisibleCompanions = false;
        // Marks the legend as placed by the user; default sets legend->Moved.
        std::function<void()> markMoved;
        // False while the legend cannot be dragged (its surface is absent).
        std::function<bool()> active;
    };

    void registerHost(QWidget* host, HostOptions options);
    void unregisterHost(QWidget* host);
    void addLabel(QWidget* host, TMyLabel* label);
    void removeLabel(QWidget* host, TMyLabel* label);
    void addLegend(QWidget* host, LegendRegistration legend);
    void removeLegend(QWidget* host, TLegendPlot* legend);

    // Paints the host's visible labels in their stacking order.
    void paintLabels(QWidget* host, QPainter& painter) const;

    // The in-place edit box of a host (null before the first edit).
    QLineEdit* editBox(QWidget* host) const;
    TMyLabel* editedLabel(QWidget* host) const;
    int turnStep() const { return turnStep_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    struct Host {
        HostOptions options;
        std::vector<TMyLabel*> labels; // stacking order, last on top
        std::vector<LegendRegistration> legends;
        QPointer<QLineEdit> edit;
        TMyLabel* edited = nullptr;
    };

    LabelDragController() = default;
    Host* hostOf(QObject* watched);
    TMyLabel* labelAt(Host& host, QPoint p) const;
    LegendRegistration* legendOf(Host& host, TMyLabel* label, QPoint p);
    std::vector<TMyLabel*> companionsOf(const LegendRegistration& reg) const;
    void bringToFront(Host& host, TMyLabel* label);

    void mousePress(QWidget* w, Host& host, QMouseEvent* e);
    void mouseMove(QWidget* w, Host& host, QMouseEvent* e);
    void mouseRelease(QWidget* w, Host& host);
    static GraphDrawState& drawState(Host& host);
    void doubleClick(QWidget* w, Host& host, QMouseEvent* e);

    void startEdit(QWidget* w, Host& host, TMyLabel* label);
    void endEdit(QWidget* w, Host& host);
    void cancelEdit(QWidget* w, Host& host);
    void setCopyShortcuts(QWidget* w, bool on);

    std::map<QWidget*, Host> hosts_;
    // Drag state.
    QWidget* dragHost_ = nullptr;
    TMyLabel* armedLabel_ = nullptr;
    TLegendPlot* armedLegend_ = nullptr;
    TMyContourLabel* turning_ = nullptr;
    QPoint pressPoint_;
    QPoint lastPoint_;
    bool dragStarted_ = false;
    bool lockX_ = false;
    bool lockY_ = false;
    int turnStep_ = 5;
    bool committing_ = false;
};

} // namespace graphs
