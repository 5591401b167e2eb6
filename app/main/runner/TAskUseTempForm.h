// The offer of a temporary matrix a module left: "Transformed Matrix",
// OK to use it (result 1), Discard (result 2, also Escape), Help.
#pragma once

#include <QDialog>
#include <QSize>
#include <QString>

#include <functional>

namespace tavrel::app {
struct SlotTable;
struct CellNumberFormatting;
class TMatrixForm;
} // namespace tavrel::app

class TAskUseTempForm : public QDialog {
    Q_OBJECT
  public:
    explicit TAskUseTempForm(const QString& question, QWidget* parent = nullptr);
};

// The offer of a temporary matrix as a slot's new matrix, with a preview of
// `tempPath` (a matrix window on `table`, numbers as `numberFormat`) in
// front of `owner`; `exec` shows the question modally. True to use it.
bool AskUseTempWithPreview(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat,
                           const QString& tempPath, const QString& question, QWidget* owner,
                           const std::function<int(QDialog&)>& exec);
// The size of the offered matrix's preview: its first rows and columns.
QSize TempPreviewSize(tavrel::app::TMatrixForm& preview);
// Shows `window` above `owner` (transient for it), raised and active.
void ShowInFront(QWidget& window, QWidget* owner);
