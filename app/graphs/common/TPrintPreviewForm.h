// "Print Preview": the page as the printer would print it, with the
// printer's orientation, a zoom, black and white, and Print and Close.
// The window's drawing reaches it through the output service.
#pragma once

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QPrinter;
class QScrollArea;
class QSpinBox;

namespace tavrel::app {
struct WindowPlace;
}

namespace graphs {

class GraphOutput;

class TPrintPreviewForm : public QDialog {
    Q_OBJECT
  public:
    // `place`: where the preview opens, and where it is kept when it closes.
    TPrintPreviewForm(const GraphOutput& output, QPrinter& printer, tavrel::app::WindowPlace& place,
                      QWidget* parent = nullptr);

    // The page shown (0 first); -1 when the graph is one page.
    int PageIndex() const { return pageIndex_; }
    void ShowPage(int index);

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
    tavrel::app::WindowPlace& place_;
    QSize paper_;
    int pageIndex_ = -1;
    QComboBox* zoom_;
    QCheckBox* blackAndWhite_;
    QScrollArea* scroll_;
    QWidget* sheet_;
    // The page controls, made for a drawing printed across pages: the page
    // count, and what shows the page shown among them.
    QSpinBox* pages_ = nullptr;
    std::function<void()> pageShown_;
};

} // namespace graphs
