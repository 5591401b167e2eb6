// The offer of a temporary matrix a module left: "Transformed Matrix",
// OK to use it (result 1), Discard (result 2, also Escape), Help.
#pragma once

#include <QDialog>
#include <QPointer>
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
    // `preview` stays usable (scrolled, read) while the question is open:
    // once the question shows, the preview's window is made transient for
    // it, and a modal window blocks no window transient for itself.
    void keepUsable(QWidget* preview) { preview_ = preview; }

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QPointer<QWidget> preview_;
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
