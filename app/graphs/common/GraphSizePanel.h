// The "Graph Screen Size" panel that a graph window shows in its lower right
// corner while the user drags its border: the graph's size on screen in
// inches, centimetres and pixels, the save resolution, and the same sizes at
// that resolution. Windows hide their points while it is up, so that a large
// graph follows the drag at once.
#pragma once

#include <QFrame>
#include <QSize>
#include <QTimer>

class QLabel;

namespace graphs {

struct TOutputSettings;

class GraphSizePanel : public QFrame {
    Q_OBJECT
  public:
    // `settings`: the output settings whose save resolution the panel shows
    // (the graph state's, not owned).
    GraphSizePanel(const TOutputSettings& settings, QWidget* window);

    // The texts for a graph of `size` screen pixels at `percent` and
    // `screenPpi`: three screen sizes, the resolution line and three saved
    // sizes, in that order.
    static QStringList Texts(QSize size, int percent, int screenPpi);

    // A resize of the window: shows the panel with the graph's size and
    // hides it again when no resize has come for `settleMs` milliseconds;
    // `finished` runs then (the window repaints its points).
    void Resizing(QSize graphSize);
    void SetSettleTime(int milliseconds) { timer_.setInterval(milliseconds); }
    // Hides the panel at once (the drag ended).
    void Finish();
    bool Dragging() const { return isVisible(); }

  signals:
    void finished();

  private:
    void place();
    const TOutputSettings& settings_;
    QLabel* labels_[7] = {};
    QTimer timer_;
};

} // namespace graphs
