// The pop-up list of line weights "1" to "9" of the preferences dialogs,
// each drawn as a black bar of that thickness. Enter, a click or leaving
// the list takes the selected weight; Escape closes it without a choice.
#pragma once

#include <QListWidget>
#include <QPixmap>
#include <functional>

namespace graphs {

class WeightPickerList : public QListWidget {
    Q_OBJECT
  public:
    explicit WeightPickerList(QWidget* parent = nullptr);

    // Shows the list with its top-left at `at` (parent coordinates) and
    // `weight` (1..9) selected, and gives it the focus.
    void popUp(QPoint at, int weight);
    // Called with the chosen weight when a pick is taken.
    std::function<void(int weight)> onPicked;

    // A black bar of `weight` pixels centred on a ground of `ground`.
    static QPixmap Sample(int weight, QSize size, const QColor& ground);

  protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

  private:
    void take();
    bool cancelled_ = false;
};

} // namespace graphs
