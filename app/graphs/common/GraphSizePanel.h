// "Graph Screen Size": while the user resizes a graph window, a panel in
// its lower right corner tells the graph's size on the screen (inches,
// centimetres, pixels) and the size of saved and copied pictures at the
// resolution in force. It shows at each resize and hides itself shortly
// after the last one, when the window is repainted.
#pragma once

#include <QFrame>
#include <QSize>

#include <functional>

class QLabel;
class QTimer;

namespace graphs {

class GraphSizePanel : public QFrame {
    Q_OBJECT
  public:
    // graphSize: the size of the graph as pictures take it (without the
    // picture margin); the panel adds 12 pixels each way.
    GraphSizePanel(QWidget* host, std::function<QSize()> graphSize);

    // Called from the host's resize: fills, places and shows the panel.
    void HostResized();

    QLabel* GraphInchesLabel = nullptr;
    QLabel* GraphCMLabel = nullptr;
    QLabel* GraphPixelsLabel = nullptr;
    QLabel* ResolutionLabel = nullptr;
    QLabel* PrintInchesLabel = nullptr;
    QLabel* PrintCMLabel = nullptr;
    QLabel* PrintPixelsLabel = nullptr;

  private:
    std::function<QSize()> graphSize_;
    QTimer* hideTimer_ = nullptr;
};

} // namespace graphs
