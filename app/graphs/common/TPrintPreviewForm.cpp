/*
 * Shows a scaled sheet of paper with the graph on it, as the printer's page layout would place it.
 * Layout fits the paper to the viewport, applies the zoom and asks for a repaint; the paint event
 * then comes back through PreviewPaper to paintPaper, which has the output draw into GraphArea.
 * Changes of orientation, zoom, colour or page end in Layout. Orientation goes straight to the
 * caller's printer and page count and black and white to the source, so closing the preview does
 * not undo them.
 */
#include "graphs/common/TPrintPreviewForm.h"

#include "base/DialogControls.h"
#include "graphs/common/GraphOutput.h"
#include "options/core/SettingsRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace graphs {

// Has no drawing of its own: it lends the form a widget that can be scrolled, and passes each
// paint event back to it.
class PreviewPaper : public QWidget {
  public:
    PreviewPaper(TPrintPreviewForm& form, QWidget* parent) : QWidget(parent), form_(form) {}

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        form_.paintPaper(painter);
    }

  private:
    TPrintPreviewForm& form_;
};

namespace {
// Rounding to the nearest integer, halves to even.
int rnd(double v) {
    return static_cast<int>(std::nearbyint(v));
}
} // namespace

TPrintPreviewForm::TPrintPreviewForm(const GraphOutput& output, QPrinter& printer,
                                     tavrel::app::WindowPlace& place, QWidget* parent)
    : QDialog(parent), output_(output), printer_(printer), place_(place) {
    setWindowTitle(QStringLiteral("Print Preview"));
    setObjectName(QStringLiteral("PrintPreviewForm"));
    // The place of the last preview, when there is one.
    if (place_.width > 0 && place_.height > 0) {
        resize(place_.width, place_.height);
        move(place_.left, place_.top);
        if (place_.state == 2)
            setWindowState(Qt::WindowMaximized);
    } else {
        resize(640, 560);
    }
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* portrait = NewControl<QRadioButton>(this, "PortraitButton", QStringLiteral("Portrait"));
    auto* landscape = NewControl<QRadioButton>(this, "LandscapeButton", QStringLiteral("Landscape"));
    zoom_ = NewControl<QComboBox>(this, "ZoomBox");
    // The first entry, 100%, means the paper fitted to the viewport; Layout scales only for later
    // entries and reads the number from the item data.
    for (int z = 100; z <= 500; z += 50)
        zoom_->addItem(QStringLiteral("%1%").arg(z), z);
    blackAndWhite_ =
        NewControl<QCheckBox>(this, "BlackAndWhiteCheckBox", QStringLiteral("Print in black and white"));
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    bar->addWidget(portrait);
    bar->addWidget(landscape);
    bar->addWidget(zoom_);
    bar->addWidget(blackAndWhite_);
    bar->addStretch();
    if (output_.Paged()) {
        // A drawing spread over pages: the page count and the page shown.
        bar->addWidget(new QLabel(QStringLiteral("Page(s):"), this));
        pages_ = NewControl<QSpinBox>(this, "PagesSpinBox");
        pages_->setRange(1, 100);
        // Set before valueChanged is connected, so opening the preview does not write the count
        // back to the source.
        pages_->setValue(std::clamp(output_.Source().pageCount(), 1, 100));
        auto* previous = NewControl<QPushButton>(this, "PreviousPageButton", QStringLiteral("Previous Page"));
        auto* next = NewControl<QPushButton>(this, "NextPageButton", QStringLiteral("Next Page"));
        auto* shown = NewControl<QLabel>(this, "PageLabel");
        for (QWidget* w : std::initializer_list<QWidget*>{pages_, previous, next, shown})
            bar->addWidget(w);
        pageIndex_ = 0;
        pageShown_ = [this, previous, next, shown] {
            const int pages = pages_->value();
            previous->setEnabled(pageIndex_ > 0);
            next->setEnabled(pageIndex_ < pages - 1);
            shown->setText(QStringLiteral("Page %1 of %2").arg(pageIndex_ + 1).arg(pages));
        };
        connect(pages_, &QSpinBox::valueChanged, this, [this](int pages) {
            if (output_.Source().setPageCount)
                output_.Source().setPageCount(pages);
            // Keeps the page shown within a smaller count: with page 5 shown (index 4) and the
            // count cut to 3, index 2 is shown.
            ShowPage(std::min(pageIndex_, pages - 1));
        });
        connect(previous, &QPushButton::clicked, this, [this] { ShowPage(pageIndex_ - 1); });
        connect(next, &QPushButton::clicked, this, [this] { ShowPage(pageIndex_ + 1); });
    }
    bar->addWidget(print);
    bar->addWidget(close);
    layout->addLayout(bar);
    scroll_ = NewControl<QScrollArea>(this, "ScrollBox");
    scroll_->setBackgroundRole(QPalette::Dark);
    sheet_ = NewControl<PreviewPaper>(scroll_, "PaintBox", *this);
    scroll_->setWidget(sheet_);
    scroll_->setWidgetResizable(false);
    layout->addWidget(scroll_, 1);

    const bool landscapeNow = printer_.pageLayout().orientation() == QPageLayout::Landscape;
    (landscapeNow ? landscape : portrait)->setChecked(true);
    const auto& source = output_.Source();
    blackAndWhite_->setChecked(source.printBW && source.printBW());

    // One connection serves both buttons, because choosing Landscape switches Portrait off and
    // toggles it too.
    connect(portrait, &QRadioButton::toggled, this, [this](bool on) {
        printer_.setPageOrientation(on ? QPageLayout::Portrait : QPageLayout::Landscape);
        Layout();
    });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] { Layout(); });
    connect(blackAndWhite_, &QCheckBox::toggled, this, [this](bool on) {
        if (output_.Source().setPrintBW)
            output_.Source().setPrintBW(on);
        Layout();
    });
    // Print only closes the dialog with Accepted; no printing is started here.
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (output_.Paged())
        ShowPage(0);
    Layout();
}

// The clamp lets callers pass an index one too low or too high. Without paging there is no pages_
// box, and the call does nothing.
void TPrintPreviewForm::ShowPage(int index) {
    if (!pages_)
        return;
    pageIndex_ = std::clamp(index, 0, pages_->value() - 1);
    pageShown_();
    Layout();
}

// Writes into the caller's place record whichever way the dialog closes. A maximized window stores
// its state but leaves the earlier normal size and position.
void TPrintPreviewForm::done(int result) {
    // The state is kept unless minimized; the size and place only when normal.
    if (!(windowState() & Qt::WindowMinimized)) {
        place_.state = (windowState() & Qt::WindowMaximized) ? 2 : 0;
        if (place_.state == 0) {
            place_.width = width();
            place_.height = height();
            place_.left = x();
            place_.top = y();
        }
    }
    QDialog::done(result);
}

void TPrintPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Layout();
}

// Compares the shapes of page and viewport to find which side limits the fit. A page of 595 by 842
// points in an 800 by 600 viewport is limited by height: h is 600 and w is 424. At 150% these
// become 636 by 900. An empty page or viewport returns early, which also avoids dividing by zero.
void TPrintPreviewForm::Layout() {
    const QPageLayout page = printer_.pageLayout();
    const QSizeF physical = page.fullRectPoints().size();
    const QSize client = scroll_->viewport()->size();
    if (physical.isEmpty() || client.isEmpty())
        return;
    int w, h;
    if (physical.height() / physical.width() > static_cast<double>(client.height()) / client.width()) {
        h = client.height();
        w = rnd(client.height() * physical.width() / physical.height());
    } else {
        w = client.width();
        h = rnd(client.width() * physical.height() / physical.width());
    }
    const int zoom = zoom_->currentData().toInt();
    if (zoom_->currentIndex() > 0) {
        w = w * zoom / 100;
        h = h * zoom / 100;
    }
    // Taking off 32 leaves 16 pixels around the paper, 392 by 568 in the example at 100%; the
    // lower limit of 1 keeps a tiny window from giving a negative size.
    paper_ = QSize(std::max(1, w - 32), std::max(1, h - 32));
    sheet_->setFixedSize(paper_ + QSize(5 + 32, 5 + 32));
    sheet_->update();
}

// Converts the printable area from points to paper pixels. With 392 pixels for 595 points, a left
// margin of 36 points starts at about 24.7, including the 1 pixel that skips the frame line.
QRectF TPrintPreviewForm::GraphArea() const {
    const QPageLayout page = printer_.pageLayout();
    const QRectF full = page.fullRectPoints();
    const QRectF printable = page.paintRectPoints();
    if (full.isEmpty())
        return {};
    const double sx = paper_.width() / full.width(), sy = paper_.height() / full.height();
    return QRectF(1 + printable.left() * sx, 1 + printable.top() * sy, printable.width() * sx,
                  printable.height() * sy);
}

// The order matters: the shadow goes first, so that the frame and the white paper cover its inner
// part, and the graph comes last. The frame runs from 0 to W + 1, just outside the white area from
// 1 to W.
void TPrintPreviewForm::paintPaper(QPainter& painter) {
    painter.fillRect(sheet_->rect(), QColor(0x80, 0x80, 0x80));
    painter.translate(16, 16);
    const int W = paper_.width(), H = paper_.height();
    painter.fillRect(QRect(W, 4, 4, H), Qt::black);
    painter.fillRect(QRect(4, H, W, 4), Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(0, 0, W + 1, H + 1));
    painter.fillRect(QRect(1, 1, W, H), Qt::white);
    output_.DrawPage(painter, GraphArea(), blackAndWhite_->isChecked(), pageIndex_);
}

} // namespace graphs
