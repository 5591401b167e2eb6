// "All Fonts": which parts of one chosen font ("Font", "Size", "Style") a
// preferences dialog copies to all of its fonts. "Font" and "Style" are
// ticked and "Size" is not at every opening, so one size does not wipe out
// the graded sizes of titles and labels by accident.
#pragma once

#include "graphs/common/core/TGraphOptions.h"

#include <QDialog>

class QCheckBox;
class QFont;

namespace graphs {

class TAllFontsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAllFontsForm(QWidget* parent = nullptr);

    // Copies the ticked parts of `chosen` (its size in points) to `font`.
    void Apply(const QFont& chosen, TGraphFont& font) const;

  private:
    QCheckBox* name_;
    QCheckBox* size_;
    QCheckBox* style_;
};

} // namespace graphs
