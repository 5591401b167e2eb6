#include "graphs/plots/TNMSChartForm.h"

#include "tavrel/WorkFiles.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QVBoxLayout>

namespace graphs {

namespace wf = tavrel::workfiles;

TNMSChartForm::TNMSChartForm(QWidget* parent) : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("NMS Stress by Iteration Graph"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    viewMenu_ = bar->addMenu(QStringLiteral("&View"));
    auto* group = new QActionGroup(this);
    const char* const texts[2] = {"@ 100%", "@ 200%"};
    for (int zoom = 0; zoom < 2; ++zoom) {
        QAction* a = viewMenu_->addAction(QString::fromLatin1(texts[zoom]));
        a->setCheckable(true);
        a->setChecked(zoom == 0);
        group->addAction(a);
        connect(a, &QAction::triggered, this, [this, zoom] { ViewPercentClick(zoom); });
    }
    layout->setMenuBar(bar);
    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(Image);
}

bool TNMSChartForm::LoadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        ClearPicture();
        return false;
    }
    folder_ = QFileInfo(path).absolutePath();
    zoom_ = 0;
    viewMenu_->actions().at(0)->setChecked(true);
    picture_ = std::move(image);
    showPicture();
    return true;
}

void TNMSChartForm::ClearPicture() {
    picture_ = QImage();
    Image->clear();
}

void TNMSChartForm::ViewPercentClick(int zoom) {
    const QString name = QLatin1String(zoom == 0 ? wf::NmsChartFile : wf::NmsChart2File);
    const QString path = QDir(folder_).filePath(name);
    QImage image(path);
    if (!folder_.isEmpty() && !image.isNull()) {
        zoom_ = zoom;
        picture_ = std::move(image);
    }
    viewMenu_->actions().at(zoom_)->setChecked(true);
    showPicture();
}

void TNMSChartForm::showPicture() {
    Image->setPixmap(QPixmap::fromImage(picture_));
    Image->setFixedSize(picture_.size());
    adjustSize();
}

} // namespace graphs
