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

class QButtonGroup;
class QCheckBox;
class QLineEdit;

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
    // The replacement values typed, for the quantitative and the categorical
    // columns.
    QString QuantitativeReplacement() const;
    QString CategoricalReplacement() const;
    // Whether the rows go from both the main and the second matrix, and the
    // columns of the main matrix with the rows of the traits matrix (each
    // only where the method and the open matrices allow it).
    bool RemoveFromMainAndSecond() const;
    bool RemoveFromMainAndTraits() const;

    // The error list as shown (heading first).
    QStringList ErrorLines() const;

    // The items' enable rules after a change of method.
    void RepairRadioGroupClick();
    // Checks the choice; closes with OK only when it passes.
    void accept() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QButtonGroup* methods_;
    QLineEdit* quantitative_;
    QLineEdit* categorical_;
    QCheckBox* mainAndSecond_;
    QCheckBox* mainAndTraits_;
    tavrel::app::SlotTable& slotTable_;
    int slot_;
    const tavrel::app::MatrixErrorListing& listing_;
    bool noErrorsShown_ = false;
};
