// The one output service of the graph windows: picture files, the
// clipboard, printing, print preview, printer and page setup and the
// resolution dialog. A window hands it its drawing routine and options
// (a GraphOutputSource) and connects its commands to these members; no
// window writes picture code of its own.
//
// Geometry: the window's graph is `size()` screen pixels; output adds
// `margin` pixels on every side, so a picture is (w + 2 margin) × r / 100
// by (h + 2 margin) × r / 100 pixels at resolution r, and the drawing is
// reproduced at r percent of its screen size, shifted by the margin.
#pragma once

#include "graphs/common/core/PictureTypes.h"
#include "help/core/HelpTopics.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;
class QMimeData;

namespace tavrel::app {
struct AppFolders;
struct WindowPlace;
} // namespace tavrel::app

namespace graphs {

struct TOutputSettings;

// What the output is for: some windows draw differently on paper.
enum class OutputTarget { Picture, Clipboard, Printer };

struct GraphOutputSource {
    // The window's one drawing routine: paints the graph at screen scale
    // with its top-left at (0, 0), onto any painter (screen, bitmap, SVG,
    // PDF, printer, metafile). The service has already filled the
    // background and set the scale and the margin shift.
    std::function<void(QPainter& painter, bool blackAndWhite, OutputTarget target)> draw;
    // The graph's size on screen in pixels (without the margin). An empty
    // size means nothing is shown: the commands then do nothing.
    std::function<QSize()> size;
    int margin = 6;
    // The background of the output; the service fills the picture with it.
    std::function<QColor(bool blackAndWhite)> background;
    // The window's black-and-white settings ("Save BW", "Copy BW",
    // "Print BW"); the preview's check box writes `setPrintBW`.
    std::function<bool()> saveBW, copyBW, printBW;
    std::function<void(bool)> setPrintBW;
    // "Transparent Gif" of the window's options.
    std::function<bool()> transparentGif;
    // A 1-bit black-and-white bitmap loses shading: a window whose
    // black-and-white output keeps greys (a silver background, contours)
    // answers true and gets 8 (or 24) bits.
    std::function<bool()> blackAndWhiteNeedsGreys;
    // True when the drawing needs more than 256 colours (contour shading):
    // bitmaps are then 24 bits instead of 8.
    std::function<bool()> trueColour;
    // Where the window keeps the last picture kind chosen in "Save Graph
    // As" (1..8, see PictureTypes); not owned. Null: a kind of the service.
    int* saveType = nullptr;
    // The parent of the dialogs and the caption of the save dialog.
    QWidget* parent = nullptr;
    QString saveCaption = QStringLiteral("Save Graph As");
    help::Topic saveHelpTopic = help::SaveGraph;
    // The "description" of a metafile: the analysis's descriptive title.
    std::function<QString()> description;
    // Asked before every command: true while the window is busy.
    std::function<bool()> busy;

    // Paged output, for a drawing printed across several pages (a tall
    // tree). All three set: the preview shows one page at a time with a
    // page count the user can change. `pageSize` is the screen-pixel size
    // one page shows when the drawing is spread over `pages` pages;
    // `drawPage` draws page `page` (0 first) with its top-left at (0, 0),
    // the background already filled.
    std::function<int()> pageCount;
    std::function<void(int pages)> setPageCount;
    std::function<QSize(int pages, int page)> pageSize;
    std::function<void(QPainter& painter, bool blackAndWhite, int pages, int page)> drawPage;
    // The window's own print command, run by the preview's Print button
    // (a paged window asks which pages to print); empty: the service prints.
    std::function<void()> print;
};

class GraphOutput {
  public:
    // `settings`: the resolution, page setup and picture options the
    // commands read and the dialogs edit (the graph state's, not owned);
    // `folders`: where "Save Graph As" starts without a file of this
    // showing, and whose last folder it sets. `previewPlace`: where the
    // print preview opens and is kept (the session's, not owned).
    GraphOutput(TOutputSettings& settings, tavrel::app::AppFolders& folders,
                tavrel::app::WindowPlace& previewPlace, GraphOutputSource source);
    ~GraphOutput();
    GraphOutput(const GraphOutput&) = delete;
    GraphOutput& operator=(const GraphOutput&) = delete;

    // "&Save Graph": to the last file of this showing, else Save As.
    bool SaveGraph();
    // "Save Graph &As": the save dialog, then the save.
    bool SaveGraphAs();
    // Writes `path` as `type` (its option dialogs shown: JPEG quality,
    // TIFF compression). False on Cancel or failure (reported).
    bool SaveTo(const QString& path, PictureType type);
    // "&Copy" (vector forms: SVG and PDF, plus the bitmap at screen size)
    // and "Copy As &Bitmap" (the bitmap at the resolution).
    void CopyToClipboard(bool asBitmap);
    // "&Print": the print dialog, then the print.
    bool Print();
    // Prints on `printer` without a dialog (the page setup applies).
    bool PrintOn(QPrinter& printer);
    // "Print Pre&view": the preview; its Print button prints.
    void PrintPreview();
    // "Pri&nt Setup" and "Pa&ge Setup".
    void PrintSetup();
    void PageSetup();
    // "&Resolution": the resolution dialog with the graph's size.
    void Resolution();

    // The last picture saved in this showing; a new showing forgets it.
    QString LastGraphFileName() const { return lastFileName_; }
    void ForgetLastGraphFileName() { lastFileName_.clear(); }

    // Menu captions: "&Resolution:" + ResolutionText, "Copy as &Bitmap:" +
    // GraphSizeText of the graph.
    QString ResolutionCaption() const;
    QString CopyAsBitmapCaption() const;

    // The picture of the graph at `percent` of the screen size, filled and
    // drawn; a null image (reported) when memory does not allow it.
    QImage RenderImage(int percent, bool blackAndWhite, OutputTarget target = OutputTarget::Picture) const;
    // The clipboard contents "&Copy" makes (image, SVG and PDF types).
    QMimeData* ClipboardData(bool asBitmap) const;
    // Draws the output for a printable area of `area` device pixels, as
    // the print and the preview lay it out (page share and margins).
    // With `page` >= 0 on a paged source, that page (0 first) of the
    // current page count is drawn instead of the whole graph.
    void DrawPage(QPainter& painter, const QRectF& area, bool blackAndWhite, int page = -1) const;
    // True when the source prints across pages.
    bool Paged() const;

    const GraphOutputSource& Source() const { return source_; }

  private:
    bool isBusy() const;
    bool shown() const;
    bool writePicture(const QString& path, PictureType type);

    TOutputSettings& settings_;
    tavrel::app::AppFolders& folders_;
    tavrel::app::WindowPlace& previewPlace_;
    GraphOutputSource source_;
    QString lastFileName_;
    int ownSaveType_ = 4;
    bool working_ = false;
};

// The screen's pixels per inch (96 when there is no screen).
int ScreenPpi();

// The program's printer, shared by every graph window and the main window.
QPrinter& GraphPrinter();

} // namespace graphs
