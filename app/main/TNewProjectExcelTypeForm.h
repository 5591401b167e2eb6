// "Excel Spreadsheet Format": asked for each workbook a new project
// imports, whether it has the program's header or only column names in its
// first row.
#pragma once

#include <QDialog>

class QLabel;
class QRadioButton;

class TNewProjectExcelTypeForm : public QDialog {
    Q_OBJECT
  public:
    // `preselected`: -1 none, else 0 or 1.
    TNewProjectExcelTypeForm(const QString& slotName, const QString& fileName, int preselected,
                             QWidget* parent = nullptr);

    QLabel* MatrixLabel = nullptr;
    QLabel* FileNameLabel = nullptr;
    QRadioButton* HeaderRadio = nullptr;
    QRadioButton* SimpleRadio = nullptr;

    // 0 with header, 1 simple, -1 none chosen.
    int type() const;
    void done(int result) override;
};
