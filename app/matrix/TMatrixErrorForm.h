// The matrix errors window: the format errors of a slot's matrix file as a
// list, the rows and columns they lie in, and the choice of how to repair
// them (none, quantitative columns made categorical, a replacement value in
// the cells, or removal of the rows or columns). It only shows a listing
// made beforehand and collects the choice; the repair itself is
// MatrixRepair's.
#pragma once

#include "matrix/ErrorListCopy.h"
#include "help/core/HelpTopics.h"
#include "matrix/core/MatrixErrorListing.h"
#include "matrix/core/SlotTable.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;

class TMatrixErrorForm : public QDialog {
    Q_OBJECT
  public:
    static constexpr help::Topic HelpContext = help::MatrixErrors;

    // What "Copy to Results" needs of the main window: its check of the
    // Result slot's unsaved changes, and showing the new result file with
    // the menus brought up to date. Either may be empty (check passes,
    // nothing shown).
    using ResultServices = ErrorListCopyServices;

    TMatrixErrorForm(tavrel::app::SlotTable& slotTable, int slot,
                     const tavrel::app::MatrixErrorListing& listing, ResultServices services,
                     QWidget* parent = nullptr);

    // The chosen method (0 None .. 4 Remove error columns) and its caption.
    int Method() const;
    void SetMethod(int method);
    QString MethodCaption() const;

    // The error list as shown (heading first).
    QStringList ErrorLines() const;

    // The items' enable rules after a change of method.
    void RepairRadioGroupClick();
    // "Copy to Results".
    void ResultsButtonClick();
    // Checks the choice; closes with OK only when it passes.
    void accept() override;

    QLabel* ResolvedLabel = nullptr;
    QLabel* TheFile = nullptr;
    // Model/view lists: a list of many errors stays quick to show.
    QListView* MatrixErrorMemo = nullptr;
    QListView* ErrorRowsMemo = nullptr;
    QListView* ErrorColsMemo = nullptr;
    QGroupBox* RepairRadioGroup = nullptr;
    QRadioButton* RepairItems[5] = {};
    QLineEdit* QReplacementValueEdit = nullptr;
    QLineEdit* CReplacementValueEdit = nullptr;
    QCheckBox* MainAndSecondMatricesCheckBox = nullptr;
    QCheckBox* MainAndTraitsMatricesCheckBox = nullptr;
    QPushButton* ResultsButton = nullptr;
    QPushButton* OKButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* HelpButton = nullptr;

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    tavrel::app::SlotTable& slotTable_;
    int slot_;
    const tavrel::app::MatrixErrorListing& listing_;
    ResultServices services_;
    bool noErrorsShown_ = false;
};
