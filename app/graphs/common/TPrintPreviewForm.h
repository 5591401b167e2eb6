// "Print Preview": the page as the printer would print it, with the
// printer's orientation, a zoom, black and white, and Print and Close.
// The window's drawing reaches it through the output service.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPrinter;
class QRadioButton;
class QScrollArea;

namespace graphs {

class GraphOutput;

class TPrintPreviewForm : public QDialog {
    Q_OBJECT
  public:
    TPrintPreviewForm(const GraphOutput& output, QPrinter& printer, QWidget* parent = nullptr);

    QRadioButton* PortraitButton;
    QRadioButton* LandscapeButton;
    QComboBox* ZoomBox;
    QCheckBox* BlackAndWhiteCheckBox;
    QScrollArea* ScrollBox;
    QWidget* PaintBox;

    // The paper's size in preview pixels after the last layout.
    QSize PaperSize() const { return paper_; }
    // Where the graph lands on the paper (preview pixels) after the last layout.
    QRectF GraphArea() const;
    void Layout();
    void done(int result) override;

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    friend class PreviewPaper;
    void paintPaper(QPainter& painter);

    const GraphOutput& output_;
    QPrinter& printer_;
    QSize paper_;
};

} // namespace graphs
