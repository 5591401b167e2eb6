/*
 * Runs the life of a window that plots one data file, leaving the file format and the drawing to
 * derived classes and to the functions in its kind record. Each show resets the window's state,
 * then either reads the file or reuses the data already read, as the loaded flag decides. Requests
 * that involve the main window go through optional host callbacks. The paint box must be set
 * before the window is shown or a file is read, because both ask it to repaint.
 */
#include "graphs/plots/DataFileGraphWindow.h"

#include "graphs/common/GraphOutput.h"
#include "graphs/common/LabelDragController.h"
#include "graphs/common/PlotDrawing.h"
#include "graphs/common/core/GraphState.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QPainter>

#include <algorithm>

namespace graphs {

// The preference commands are built from the member kind_, not from the parameter, which has
// already been moved from. This relies on kind_ being declared before preferencesFile_.
DataFileGraphWindow::DataFileGraphWindow(GraphState& state, DataFileKind kind,
                                         tavrel::app::AppFolders& folders,
                                         tavrel::app::WindowPlace& previewPlace, QWidget* parent)
    : GraphWindow(folders, previewPlace, parent), state_(state), kind_(std::move(kind)),
      preferencesFile_(kind_.preferencesFilter, kind_.preferencesSuffix) {}

DataFileGraphWindow::~DataFileGraphWindow() = default;

DataFileGraphWindow::GraphBox::GraphBox(const char* name, std::function<void(QPainter&, const QSize&)> paint,
                                        QWidget* parent)
    : QWidget(parent), paint_(std::move(paint)) {
    setObjectName(QString::fromLatin1(name));
    setMinimumSize(200, 150);
    // Qt does not clear the background of an opaque widget, so the paint function has to cover the
    // whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void DataFileGraphWindow::GraphBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paint_(p, size());
    LabelDragController::instance().paintLabels(this, p);
}

DataFileGraphWindow::GraphBox*
DataFileGraphWindow::makeGraphBox(const char* name, std::function<void(QPainter&, const QSize&)> paint) {
    auto* box = new GraphBox(name, std::move(paint), this);
    // The window is the box's Qt parent and deletes it; paintBox_ is only a plain pointer to the
    // box used last.
    paintBox_ = box;
    return box;
}

TColor DataFileGraphWindow::CurveColor(int index, int background, bool blackAndWhite, bool grayScale) const {
    // Black and white wins over shading when both are set. Only the shade lookup clamps the index,
    // so a negative index takes the first shade and one past the end takes the last.
    if (blackAndWhite)
        return foregroundColor(state_.colorTables, background);
    if (grayScale)
        return state_.colorTables.shade[static_cast<std::size_t>(std::clamp(index, 0, kCategoryCount - 1))];
    return colorOfIndex(state_.colorTables, index, background);
}

QSize DataFileGraphWindow::GraphSize() const {
    return paintBox_->size();
}

bool DataFileGraphWindow::ReadDataFile() {
    const std::string path = platform::toFileText(fileName_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The reader gets the abort test as a callback, so it can poll for a stop while it works. The
    // hourglass is removed before any message box appears.
    const DataFileRead r = readFile(path, [this] { return UserAborted(state_.graphDrawState); });
    QApplication::restoreOverrideCursor();
    if (!r.ok) {
        loaded_ = false;
        if (!r.message.empty())
            platform::ui().messageBox(platform::MsgKind::Error, platform::fromFileText(r.message));
        return false;
    }
    SetCaption();
    // The flag is set before fileRead runs, so a derived class already sees the window as loaded
    // there.
    loaded_ = true;
    fileRead();
    paintBox_->update();
    return true;
}

void DataFileGraphWindow::SetCaption() {
    setWindowTitle(kind_.captionPrefix + QFileInfo(fileName_).fileName());
}

void DataFileGraphWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Output().ForgetLastGraphFileName();
    startShowing();
    if (!loaded_)
        ReadDataFile();
    else
        showAgain();
    // The flag is tested again below because the read above may have cleared or set it.
    RefreshCommands();
    // A failed or aborted read closes the window at once.
    if (!loaded_)
        QMetaObject::invokeMethod(
            this, [this] { reject(); }, Qt::QueuedConnection);
    paintBox_->update();
}

void DataFileGraphWindow::addDataFileMenus(QMenuBar* bar, std::function<void()> addTextLabel) {
    AddGraphFileMenus(bar, {[this] { OpenGraphClick(); }, [this] { SaveFileAsClick(); },
                            [this] { OpenPreferencesClick(); }, [this] { SavePreferencesAsClick(); },
                            std::move(addTextLabel)});
}

int DataFileGraphWindow::runDialog(QDialog& dialog) {
    return RunModal(host_.RunDialog, dialog);
}

void DataFileGraphWindow::OpenGraphClick() {
    // The new file is read at once, since the window is already visible and no show event will
    // follow. If the read fails there is nothing valid to plot, so the dialog closes.
    if (host_.OpenFile && host_.OpenFile()) {
        if (!ReadDataFile())
            reject();
    }
}

void DataFileGraphWindow::SaveFileAsClick() {
    // Only a file that was written is named; a failed copy leaves the
    // window's file and the main window's records as they were.
    const QString chosen =
        SaveGraphFileCopy(fileName_, kind_.saveCaption, kind_.saveFilter, kind_.saveSuffix, host_.CopyFile);
    if (chosen.isEmpty())
        return;
    // The data in memory is kept and not read again; only the name, the caption and the main
    // window's record change.
    fileName_ = chosen;
    SetCaption();
    if (host_.FileNameChanged)
        host_.FileNameChanged(chosen);
}

void DataFileGraphWindow::OpenPreferencesClick() {
    if (preferencesFile_.Open(
            Folders(), [this](const std::string& path) { return kind_.readPreferences(state_, path); }))
        UpdatePreferences();
}

void DataFileGraphWindow::SavePreferencesAsClick() {
    preferencesFile_.SaveAs(Folders(), [this](const std::string& path, std::string* reason) {
        return kind_.writePreferences(state_, path, reason);
    });
}

} // namespace graphs
