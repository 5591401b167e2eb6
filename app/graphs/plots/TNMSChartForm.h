// "NMS Stress by Iteration Graph": the stress-by-iteration chart that the
// progress gauge saved after a scaling run (NMSChart.bmp, and at double
// size NMSChart2.bmp, in the work folder). Shown without waiting and kept
// on top; the main menu's item is enabled while it holds a picture.
#pragma once

#include "base/CommandActions.h"

#include <QImage>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

class QLabel;
class QMenu;

namespace tavrel::app {
struct AppFolders;
}

namespace graphs {

struct TOutputSettings;

class TNMSChartForm : public QWidget {
    Q_OBJECT
  public:
    // `settings`: the JPEG quality and TIFF compression of the saves (the
    // session's output settings, not owned). `folders`: their last folder
    // becomes that of a saved picture.
    TNMSChartForm(const TOutputSettings& settings, tavrel::app::AppFolders& folders,
                  QWidget* parent = nullptr);

    // Loads the picture at 100 % and sizes the client area to it; false
    // (and no picture) when the file cannot be read.
    bool LoadPicture(const QString& path);
    void ClearPicture();
    bool HasPicture() const { return !picture_.isNull() && picture_.width() > 0; }
    const QImage& Picture() const { return picture_; }

    // The View menu: 0 "@ 100%" (NMSChart.bmp), 1 "@ 200%" (NMSChart2.bmp)
    // from the folder of the picture loaded. A view whose file is missing
    // leaves the picture as it is.
    void ViewPercentClick(int zoom);
    int Zoom() const { return zoom_; }

    // "&Save To File" > "@ 100%" (0) or "@ 200%" (1): the picture of that
    // size, read from the work folder whatever the view, written as BMP,
    // JPEG, GIF or TIFF.
    void SaveToFileClick(int zoom);
    // "Copy As &Bitmap": the picture shown to the clipboard.
    void CopyAsBitmapClick();
    // "&Close": says how to reopen it, then hides the window.
    void Close1Click();

    // The file last saved and its picture type (3 BMP, 4 JPEG, 5 GIF, 6 TIFF).
    const QString& ChartSaveFile() const { return chartSaveFile_; }
    int ChartSaveType() const { return chartSaveType_; }
    // The main window's help for the window's topic.
    void SetHelp(std::function<void()> help) { help_ = std::move(help); }
    // The chart's menu commands, by name.
    CommandActions& Commands() { return commands_; }
    // Shows the window; the first time, at the top right of `owner`'s
    // client area under its menu bar (it stays on top, and must not cover
    // the menus the user goes on with), within the screen.
    void ShowBeside(QWidget* owner);

  private:
    void showPicture();
    bool placed_ = false;

    const TOutputSettings& settings_;
    QLabel* image_ = nullptr;
    QString chartSaveFile_;
    int chartSaveType_ = 3;
    std::function<void()> help_;
    CommandActions commands_;
    QMenu* viewMenu_ = nullptr;
    QImage picture_;
    QString folder_;
    int zoom_ = 0;
    tavrel::app::AppFolders& folders_;
};

} // namespace graphs
