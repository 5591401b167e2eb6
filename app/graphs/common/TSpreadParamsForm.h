// "Parameters": the column names of the axes (and the name of the axes'
// entity) for a spreadsheet export of graph scores and for the scores
// added to the second matrix. The caller sets the caption and whether the
// graph has a Y and a Z axis; the species name can be hidden. The entries
// always start from "Axis 1", "Axis 2", "Axis 3" and "Axes"; OK refuses a
// blank entry among the enabled ones.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace graphs {

class TSpreadParamsForm : public QDialog {
    Q_OBJECT
  public:
    TSpreadParamsForm(bool hasY, bool hasZ, bool showSpecies, QWidget* parent = nullptr);

    // The entries after OK (trimmed, at most 255 characters; empty for a
    // disabled axis).
    QString xName() const;
    QString yName() const;
    QString zName() const;
    QString speciesName() const;

    void accept() override;

  private:
    QLineEdit* xAxis_;
    QLineEdit* yAxis_;
    QLineEdit* zAxis_;
    QLineEdit* speciesName_;
};

} // namespace graphs
