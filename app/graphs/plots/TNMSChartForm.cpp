/*
 * Shows a saved chart picture in a small window that stays on top, and offers to switch it between
 * two sizes, save it in four formats or copy it. LoadPicture must succeed first: it records the
 * folder from which the view and save commands later read the two size files by their fixed names.
 * The picture on screen and the zoom are kept together for the View menu's radio marks and for the
 * clipboard, while a save reads its own file again. Showing beside the owner works out a position
 * once and afterwards leaves the window where it is.
 */
#include "graphs/plots/TNMSChartForm.h"

#include "base/FileChecks.h"
#include "graphs/common/PictureWriter.h"
#include "graphs/common/core/TOutputSettings.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "help/HelpService.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace graphs {

namespace wf = tavrel::workfiles;

TNMSChartForm::TNMSChartForm(const TOutputSettings& settings, tavrel::app::AppFolders& folders,
                             QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), settings_(settings), folders_(folders) {
    // settings_ and folders_ are references, so both objects must outlive this window.
    setWindowTitle(QStringLiteral("NMS Stress by Iteration Graph"));
    help::connectHelp(*this, nullptr, help::NmsStressChart); // F1: the window's page
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QMenuBar(this);
    // The chart's commands, each bound to its menu item by name.
    const auto add = [this](QWidget* menu, const char* name, const char* text, std::function<void()> handler,
                            tavrel::app::CommandKind kind = tavrel::app::CommandKind::Item) {
        tavrel::app::Command c;
        c.name = name;
        c.text = text;
        c.kind = kind;
        c.handler = std::move(handler);
        // The address of the stored command goes back to the caller so that it can still attach a
        // `checked` test, as the two View items do.
        return &commands_.add(menu, std::move(c), this);
    };
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    QMenu* save = file->addMenu(QStringLiteral("&Save To File"));
    add(save, "SaveToFile100", "@ 100%", [this] { SaveToFileClick(0); });
    add(save, "SaveToFile200", "@ 200%", [this] { SaveToFileClick(1); });
    add(file, "CloseChart", "&Close", [this] { Close1Click(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    add(edit, "CopyAsBitmap", "Copy As &Bitmap", [this] { CopyAsBitmapClick(); });
    viewMenu_ = bar->addMenu(QStringLiteral("&View"));
    const char* const views[2][2] = {{"View100", "&100%"}, {"View200", "&200%"}};
    // `zoom` is captured by value, so each item keeps its own 0 or 1 after the loop ends. The
    // radio mark follows zoom_, not the click itself.
    for (int zoom = 0; zoom < 2; ++zoom)
        add(
            viewMenu_, views[zoom][0], views[zoom][1], [this, zoom] { ViewPercentClick(zoom); },
            tavrel::app::CommandKind::Radio)
            ->checked = [this, zoom] { return zoom_ == zoom; };
    // The `checked` tests were attached after the items were added, so a refresh is needed for the
    // first mark to show.
    commands_.refresh(viewMenu_);
    // help_ is looked up at the click, so SetHelp may come after construction; until then the item
    // does nothing.
    add(bar, "ChartHelp", "&Help", [this] {
        if (help_)
            help_();
    });
    layout->setMenuBar(bar);
    image_ = new QLabel(this);
    image_->setObjectName(QStringLiteral("Image"));
    image_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(image_);
}

bool TNMSChartForm::LoadPicture(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        ClearPicture();
        return false;
    }
    // Kept for ViewPercentClick and SaveToFileClick, which look for both size files here and not
    // at `path`. A failed load leaves the former folder in place.
    folder_ = QFileInfo(path).absolutePath();
    zoom_ = 0;
    commands_.refresh(viewMenu_);
    picture_ = std::move(image);
    showPicture();
    return true;
}

void TNMSChartForm::ClearPicture() {
    picture_ = QImage();
    image_->clear();
}

void TNMSChartForm::ViewPercentClick(int zoom) {
    const QString name = QLatin1String(zoom == 0 ? wf::NmsChartFile : wf::NmsChart2File);
    const QString path = QDir(folder_).filePath(name);
    QImage image(path);
    // An empty folder_ means nothing was ever loaded; whatever the bare file name then finds in
    // the current directory is ignored.
    if (!folder_.isEmpty() && !image.isNull()) {
        zoom_ = zoom;
        picture_ = std::move(image);
    }
    // Runs on failure too: the click may have moved the radio mark, and the refresh sets it back
    // to the unchanged zoom_.
    commands_.refresh(viewMenu_);
    showPicture();
}

void TNMSChartForm::SaveToFileClick(int zoom) {
    const QString size = zoom == 0 ? QStringLiteral("100%") : QStringLiteral("200%");
    const QStringList filters = {QStringLiteral("Bitmap (*.bmp)"), QStringLiteral("JPEG (*.jpg)"),
                                 QStringLiteral("GIF (*.gif)"), QStringLiteral("TIFF (*.tif)")};
    const char* const extensions[4] = {"bmp", "jpg", "gif", "tif"};
    QString chosen;
    int type = chartSaveType_;
    for (;;) {
        // Types 3 to 6 map to filter positions 0 to 3, so a remembered type 5 preselects GIF. The
        // clamp keeps the position inside the list.
        QString filter = filters.value(std::clamp(chartSaveType_, 3, 6) - 3);
        chosen =
            platform::ui().saveFileName(QStringLiteral("Save NMS Chart @ ") + size + QStringLiteral(" To"),
                                        chartSaveFile_, filters.join(QStringLiteral(";;")), &filter);
        if (chosen.isEmpty())
            return;
        // The kind follows the chosen filter, or the typed extension.
        const QString suffix = QFileInfo(chosen).suffix().toLower();
        // A filter that is not in the list gives -1, which is raised to 0 and so means BMP. A
        // known typed extension wins over the filter: "a.gif" under the JPEG filter gives type 5.
        type = 3 + std::max(0, static_cast<int>(filters.indexOf(filter)));
        for (int k = 0; k < 4; ++k)
            if (suffix == QLatin1String(extensions[k]))
                type = 3 + k;
        // Added before the name is checked, so that the check sees the name that will be written.
        if (suffix.isEmpty())
            chosen += QLatin1Char('.') + QLatin1String(extensions[type - 3]);
        const int check = tavrel::app::CheckReservedFileName(chosen);
        // A result of 6 opens the file dialog again, 2 gives up the save, and other results accept
        // the name.
        if (check == 6)
            continue;
        if (check == 2)
            return;
        break;
    }
    // Remembered before the picture is read, so the next dialog proposes this name and type even
    // if the save fails below.
    chartSaveType_ = type;
    chartSaveFile_ = chosen;
    tavrel::app::SetLastFolder(folders_, platform::toFileText(chosen));
    // The picture of the size asked for, not the one shown.
    const QString source =
        QDir(folder_).filePath(QLatin1String(zoom == 0 ? wf::NmsChartFile : wf::NmsChart2File));
    const QImage image(source);
    if (image.isNull()) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not access ") + source);
        return;
    }
    // Fetched at each save through the reference, so changed output settings apply without
    // reopening the window.
    const TOutputSettings settings = settings_.checked();
    // Every kind keeps the resolution the gauge drew the picture at (twice
    // the screen's for the picture at 200 %), as the BMP and TIFF do.
    const int dpi = image.dotsPerMeterX() > 0 ? qRound(image.dotsPerMeterX() * 0.0254) : 96;
    QString error;
    bool ok = false;
    switch (type) {
    case 4:
        ok = PictureWriter::WriteJpeg(chosen, image, settings.JpegQuality, dpi, &error);
        break;
    case 5:
        ok = PictureWriter::WriteGif(chosen, image, true, &error);
        break;
    case 6:
        ok = PictureWriter::WriteTiff(chosen, image, settings.TiffCompression, &error);
        break;
    default:
        // Pictures of up to 8 bits per pixel are written as 8-bit bitmaps, deeper ones as 24-bit.
        ok = PictureWriter::WriteBmp(chosen, image, image.depth() <= 8 ? 8 : 24, &error);
        break;
    }
    if (!ok)
        platform::ui().messageBox(platform::MsgKind::Error, tavrel::app::CouldNotWriteText(chosen, error));
}

void TNMSChartForm::CopyAsBitmapClick() {
    if (HasPicture())
        platform::ui().setClipboardImage(picture_);
}

void TNMSChartForm::Close1Click() {
    platform::ui().messageBox(platform::MsgKind::Information,
                              QStringLiteral("Select Graph | NMS Stress by Iteration Graph to reopen"));
    hide();
}

void TNMSChartForm::ShowBeside(QWidget* owner) {
    if (!placed_ && owner) {
        QWidget* main = owner->window();
        const QMenuBar* bar = main->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        const int barBottom = bar && bar->isVisible() ? bar->geometry().bottom() + 1 : 0;
        // The window must have its picture's size before its width is used to align it to the
        // right.
        adjustSize();
        // Frame edges the window manager adds (none before the first show).
        const QSize frame = frameGeometry().size() - geometry().size();
        const QPoint inside = main->mapToGlobal(QPoint(0, 0));
        // With a client area 1000 wide starting at screen x 100, a chart 400 wide and no frame,
        // the left edge is 100 + 1000 - 400 - 12 = 688.
        QPoint topLeft(inside.x() + main->width() - width() - frame.width() - 12,
                       inside.y() + barBottom + 12);
        if (const QScreen* screen = main->screen()) {
            const QRect room = screen->availableGeometry();
            // The inner max keeps the upper bound from falling below the lower one, which
            // std::clamp does not allow, when the window is larger than the screen; it then starts
            // at the screen's left or top edge.
            topLeft.setX(std::clamp(topLeft.x(), room.left(), std::max(room.left(), room.right() - width())));
            topLeft.setY(std::clamp(topLeft.y(), room.top(), std::max(room.top(), room.bottom() - height())));
        }
        move(topLeft);
        // Later showings skip the placing, so a window the user has moved stays there.
        placed_ = true;
    }
    show();
    raise();
}

void TNMSChartForm::showPicture() {
    image_->setPixmap(QPixmap::fromImage(picture_));
    // Fixing the label to the picture's pixels makes the layout ask for that size, and adjustSize
    // then fits the window to it.
    image_->setFixedSize(picture_.size());
    adjustSize();
}

} // namespace graphs
