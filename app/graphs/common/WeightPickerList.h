// The pop-up list of line weights "1" to "9" of the preferences dialogs,
// each drawn as a black bar of that thickness; the selected weight is taken
// as PopUpPicker describes.
#pragma once

#include "graphs/common/PopUpPicker.h"

#include <QListWidget>
#include <QPixmap>

namespace graphs {

class WeightPickerList : public PopUpPicker<QListWidget> {
    Q_OBJECT
  public:
    explicit WeightPickerList(QWidget* parent = nullptr);

    // Shows the list with its top-left at `at` (parent coordinates) and
    // `weight` (1..9) selected, and gives it the focus.
    void popUp(QPoint at, int weight);
    // The same beside `button` of the dialog the list floats over: to its
    // right, or to its left where the dialog has no room, and no lower than
    // the dialog's bottom.
    void popUpBeside(const QWidget& button, int weight);

    // A black bar of `weight` pixels centred on a ground of `ground`.
    static QPixmap Sample(int weight, QSize size, const QColor& ground);

  protected:
    int pickedValue() const override;
};

} // namespace graphs
