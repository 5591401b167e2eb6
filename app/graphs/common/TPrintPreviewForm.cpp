#include "graphs/common/TPrintPreviewForm.h"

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
    PortraitButton = new QRadioButton(QStringLiteral("Portrait"), this);
    LandscapeButton = new QRadioButton(QStringLiteral("Landscape"), this);
    ZoomBox = new QComboBox(this);
    for (int z = 100; z <= 500; z += 50)
        ZoomBox->addItem(QStringLiteral("%1%").arg(z), z);
    BlackAndWhiteCheckBox = new QCheckBox(QStringLiteral("Print in black and white"), this);
    auto* print = new QPushButton(QStringLiteral("Print"), this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    bar->addWidget(PortraitButton);
    bar->addWidget(LandscapeButton);
    bar->addWidget(ZoomBox);
    bar->addWidget(BlackAndWhiteCheckBox);
    bar->addStretch();
    if (output_.Paged()) {
        // A drawing spread over pages: the page count and the page shown.
        bar->addWidget(new QLabel(QStringLiteral("Page(s):"), this));
        PagesSpinBox = new QSpinBox(this);
        PagesSpinBox->setRange(1, 100);
        PagesSpinBox->setValue(std::clamp(output_.Source().pageCount(), 1, 100));
        PreviousPageButton = new QPushButton(QStringLiteral("Previous Page"), this);
        NextPageButton = new QPushButton(QStringLiteral("Next Page"), this);
        PageLabel = new QLabel(this);
        for (QWidget* w :
             std::initializer_list<QWidget*>{PagesSpinBox, PreviousPageButton, NextPageButton, PageLabel})
            bar->addWidget(w);
        pageIndex_ = 0;
        connect(PagesSpinBox, &QSpinBox::valueChanged, this, [this](int pages) {
            if (output_.Source().setPageCount)
                output_.Source().setPageCount(pages);
            ShowPage(std::min(pageIndex_, pages - 1));
        });
        connect(PreviousPageButton, &QPushButton::clicked, this, [this] { ShowPage(pageIndex_ - 1); });
        connect(NextPageButton, &QPushButton::clicked, this, [this] { ShowPage(pageIndex_ + 1); });
    }
    bar->addWidget(print);
    bar->addWidget(close);
    layout->addLayout(bar);
    ScrollBox = new QScrollArea(this);
    ScrollBox->setBackgroundRole(QPalette::Dark);
    PaintBox = new PreviewPaper(*this, ScrollBox);
    ScrollBox->setWidget(PaintBox);
    ScrollBox->setWidgetResizable(false);
    layout->addWidget(ScrollBox, 1);

    const bool landscape = printer_.pageLayout().orientation() == QPageLayout::Landscape;
    (landscape ? LandscapeButton : PortraitButton)->setChecked(true);
    const auto& source = output_.Source();
    BlackAndWhiteCheckBox->setChecked(source.printBW && source.printBW());

    connect(PortraitButton, &QRadioButton::toggled, this, [this](bool on) {
        printer_.setPageOrientation(on ? QPageLayout::Portrait : QPageLayout::Landscape);
        Layout();
    });
    connect(ZoomBox, &QComboBox::currentIndexChanged, this, [this] { Layout(); });
    connect(BlackAndWhiteCheckBox, &QCheckBox::toggled, this, [this](bool on) {
        if (output_.Source().setPrintBW)
            output_.Source().setPrintBW(on);
        Layout();
    });
    connect(print, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    if (output_.Paged())
        ShowPage(0);
    Layout();
}

void TPrintPreviewForm::ShowPage(int index) {
    if (!PagesSpinBox)
        return;
    const int pages = PagesSpinBox->value();
    pageIndex_ = std::clamp(index, 0, pages - 1);
    PreviousPageButton->setEnabled(pageIndex_ > 0);
    NextPageButton->setEnabled(pageIndex_ < pages - 1);
    PageLabel->setText(QStringLiteral("Page %1 of %2").arg(pageIndex_ + 1).arg(pages));
    Layout();
}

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

void TPrintPreviewForm::Layout() {
    const QPageLayout page = printer_.pageLayout();
    const QSizeF physical = page.fullRectPoints().size();
    const QSize client = ScrollBox->viewport()->size();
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
    const int zoom = ZoomBox->currentData().toInt();
    if (ZoomBox->currentIndex() > 0) {
        w = w * zoom / 100;
        h = h * zoom / 100;
    }
    paper_ = QSize(std::max(1, w - 32), std::max(1, h - 32));
    PaintBox->setFixedSize(paper_ + QSize(5 + 32, 5 + 32));
    PaintBox->update();
}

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

void TPrintPreviewForm::paintPaper(QPainter& painter) {
    painter.fillRect(PaintBox->rect(), QColor(0x80, 0x80, 0x80));
    painter.translate(16, 16);
    const int W = paper_.width(), H = paper_.height();
    painter.fillRect(QRect(W, 4, 4, H), Qt::black);
    painter.fillRect(QRect(4, H, W, 4), Qt::black);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(0, 0, W + 1, H + 1));
    painter.fillRect(QRect(1, 1, W, H), Qt::white);
    output_.DrawPage(painter, GraphArea(), BlackAndWhiteCheckBox->isChecked(), pageIndex_);
}

} // namespace graphs
