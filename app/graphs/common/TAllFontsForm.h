// "All Fonts": which parts of one chosen font a preferences dialog copies
// to all its fonts. "Font" and "Style" start ticked, "Size" not, at every
// opening.
#pragma once

#include <QDialog>

class QCheckBox;

namespace graphs {

class TAllFontsForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAllFontsForm(QWidget* parent = nullptr);

    QCheckBox* FontCheckBox = nullptr;
    QCheckBox* SizeCheckBox = nullptr;
    QCheckBox* StyleCheckBox = nullptr;
};

} // namespace graphs
