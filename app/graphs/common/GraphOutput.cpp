/*
 * Turns one graph, reached through the callbacks in source_, into picture files, clipboard data
 * and printed pages. The save, copy and print commands first check isBusy and shown, and the work
 * itself runs under a WorkingScope, so a command started while a dialog is open returns at once.
 * RenderImage is the pixel path shared by the bitmap files and the clipboard, the vector forms are
 * drawn by a lambda in writePicture and another in ClipboardData, and DrawPage fits the graph onto
 * paper.
 */
#include "graphs/common/GraphOutput.h"

#include "base/FileChecks.h"
#include "graphs/common/MetafilePaintDevice.h"
#include "graphs/common/PictureWriter.h"
#include "graphs/common/TJPGCompressionForm.h"
#include "graphs/common/TPageSetupForm.h"
#include "graphs/common/TPrintPreviewForm.h"
#include "graphs/common/TResolutionForm.h"
#include "graphs/common/TTIFCompressionForm.h"
#include "graphs/common/core/OutputTexts.h"
#include "graphs/common/core/TOutputSettings.h"
#include "base/PrintSeam.h"
#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "platform/SystemSeams.h"
#include "platform/Ui.h"

#include <QBuffer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QSvgGenerator>

namespace graphs {

namespace {

// Clears the working flag on every path out of a command.
class WorkingScope {
  public:
    explicit WorkingScope(bool& flag) : flag_(flag) { flag_ = true; }
    // Sets false rather than the earlier value, so scopes on one flag must not nest. The isBusy
    // test ahead of each scope keeps them apart.
    ~WorkingScope() { flag_ = false; }
    // A copy would clear the flag at its own end while the first scope is still at work.
    WorkingScope(const WorkingScope&) = delete;
    WorkingScope& operator=(const WorkingScope&) = delete;

  private:
    bool& flag_;
};

// An unset callback counts as false, so a source can leave out the yes-or-no questions.
bool ask(const std::function<bool()>& f) {
    return f && f();
}

// The length is passed along with the pointer, because picture data may contain zero bytes that
// would end a plain C string early.
bool saveBytes(const QString& path, const QByteArray& bytes, QString* reason) {
    return PictureWriter::WriteBytes(
        path, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), reason);
}

// "<file> save failed", and why when that is known.
void saveFailed(const QString& path, const QString& reason) {
    platform::ui().messageBox(platform::MsgKind::Error,
                              tavrel::app::WithReason(path + QStringLiteral(" save failed"), reason));
}

// Writes a finished picture; a failure is reported to the user here.
bool saveOrReport(const QString& path, const QByteArray& bytes) {
    QString reason;
    if (saveBytes(path, bytes, &reason))
        return true;
    saveFailed(path, reason);
    return false;
}

} // namespace

int ScreenPpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? qRound(screen->logicalDotsPerInch()) : 96;
    // 96 also replaces a density that rounds to 0 or less, so callers can divide by the result.
    return ppi > 0 ? ppi : 96;
}

QPrinter& GraphPrinter() {
    return PrintSeam::Printer();
}

GraphOutput::GraphOutput(TOutputSettings& settings, tavrel::app::AppFolders& folders,
                         tavrel::app::WindowPlace& previewPlace, GraphOutputSource source)
    : settings_(settings), folders_(folders), previewPlace_(previewPlace), source_(std::move(source)) {}

GraphOutput::~GraphOutput() = default;

bool GraphOutput::isBusy() const {
    return working_ || ask(source_.busy);
}

// The methods below call source_.size and source_.draw without testing them again, so this check
// has to come first. A graph with a zero width or height counts as not shown.
bool GraphOutput::shown() const {
    if (!source_.draw || !source_.size)
        return false;
    const QSize s = source_.size();
    return s.width() > 0 && s.height() > 0;
}

QString GraphOutput::ResolutionCaption() const {
    return QStringLiteral("&Resolution:") +
           QString::fromStdString(ResolutionText(settings_.GraphResolution, ScreenPpi()));
}

QString GraphOutput::CopyAsBitmapCaption() const {
    if (!shown())
        return QStringLiteral("Copy as &Bitmap");
    // The margin counts on both sides: a graph 400 pixels wide with a margin of 10 is passed on as
    // 420.
    const QSize s = source_.size();
    const TOutputSettings& o = settings_;
    return QStringLiteral("Copy as &Bitmap:") +
           QString::fromStdString(GraphSizeText(s.width() + 2 * source_.margin,
                                                s.height() + 2 * source_.margin, o.GraphResolution,
                                                o.GraphSizeUnit, ScreenPpi()));
}

QImage GraphOutput::RenderImage(int percent, bool blackAndWhite, OutputTarget target) const {
    if (!shown())
        return {};
    const QSize s = source_.size();
    const PictureSize size = PictureSizeAt(s.width(), s.height(), source_.margin, percent);
    // Four bytes a pixel while drawing; refused before Qt is asked for it.
    const std::uint64_t bytes =
        static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height) * 4;
    // Without a memory probe the size test is skipped, and only the allocation itself can fail.
    // The byte count is widened to 64 bits before multiplying, since 40000 x 30000 pixels take
    // 4,800,000,000 bytes, more than 32 bits can hold.
    const auto& available = platform::systemSeams().availableMemory;
    QImage image;
    if (!available || bytes < available())
        image = QImage(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    // A refused size and a failed allocation both leave the image null, so one message serves for
    // the two.
    if (image.isNull()) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("Not enough memory for a picture of %1 x %2 pixels. "
                                                 "Choose a lower resolution.")
                                      .arg(size.width)
                                      .arg(size.height));
        return {};
    }
    // The stated density grows with the picture: 300 percent on a 96 ppi screen gives 288 dpi,
    // stored as 11339 dots per metre, so the picture keeps its screen size in inches.
    const double dpm = ScreenPpi() * (percent / 100) / 0.0254;
    image.setDotsPerMeterX(qRound(dpm));
    image.setDotsPerMeterY(qRound(dpm));
    // A new QImage holds uninitialised pixels, so the whole picture, margin included, is filled
    // before drawing.
    image.fill(source_.background ? source_.background(blackAndWhite) : QColor(Qt::white));
    QPainter painter(&image);
    // The shift is in output pixels, so it is applied before the scale. A margin of 10 at 300
    // percent moves the graph's origin to (30, 30).
    const int shift = source_.margin * percent / 100;
    painter.translate(shift, shift);
    painter.scale(percent / 100.0, percent / 100.0);
    source_.draw(painter, blackAndWhite, target);
    // Ended here so that no painter is active on the image when it is returned.
    painter.end();
    return image;
}

bool GraphOutput::SaveGraph() {
    if (isBusy() || !shown())
        return false;
    // Without a name from an earlier save there is nothing to repeat, so the user is asked for
    // one.
    if (lastFileName_.isEmpty())
        return SaveGraphAs();
    // The remembered kind lives in the source's variable when it supplies one, else in this
    // object. The reference lets both cases share the same code.
    int& type = source_.saveType ? *source_.saveType : ownSaveType_;
    return SaveTo(lastFileName_, static_cast<PictureType>(PictureTypes::checked(type)));
}

bool GraphOutput::SaveGraphAs() {
    if (isBusy() || !shown())
        return false;
    int& type = source_.saveType ? *source_.saveType : ownSaveType_;
    // Kinds count from 1 and the filter list from 0, so kind 2 reads filters[1] below. The check
    // comes first because type is used as an index.
    type = PictureTypes::checked(type);
    QStringList filters;
    for (int t = 1; t <= kPictureTypeCount; ++t)
        filters << QString::fromStdString(PictureTypes::filterText(t));
    const std::string last = lastFileName_.toStdString();
    // Only the answer 6 from the name check leads to another round; the other paths leave by a
    // return.
    for (;;) {
        // Set anew in each round, so a second dialog starts from the remembered kind and not from
        // the filter picked in the first.
        QString chosenFilter = filters[type - 1];
        const QString folder = QString::fromStdString(tavrel::app::FolderOfFile(folders_, last));
        const QString proposal = lastFileName_.isEmpty()
                                     ? folder
                                     : folder + "/" + QString::fromStdString(tavrel::app::FileTitle(last));
        QString path =
            platform::ui().saveFileName(source_.saveCaption, proposal, filters.join(";;"), &chosenFilter);
        if (path.isEmpty())
            return false;
        // A typed extension that names a kind decides the kind, whatever the
        // filter: "figure.png" under the JPEG filter is a PNG. A name without
        // one gets the chosen filter's kind and extension.
        int chosen = PictureTypes::ofPath(path.toStdString());
        if (chosen <= 0) {
            // A filter text that is not in the list gives -1, which becomes 0 here and, like an
            // empty filter, falls back to the remembered kind.
            chosen = chosenFilter.isEmpty() ? 0 : static_cast<int>(filters.indexOf(chosenFilter)) + 1;
            if (chosen <= 0)
                chosen = type;
            path += "." + QString::fromStdString(PictureTypes::extension(chosen));
        }
        // Checked after the extension is added, so the test sees the complete name. The remembered
        // kind, name and folder are still unchanged if the answer is 6 or 2.
        const int reserved = tavrel::app::CheckReservedFileName(path);
        if (reserved == 6)
            continue;
        if (reserved == 2)
            return false;
        // Kind, name and folder are stored before the write, so they stay even when an option
        // dialog is cancelled or the write fails, and the next SaveGraph starts from them.
        type = chosen;
        lastFileName_ = path;
        tavrel::app::SetLastFolder(folders_, path.toStdString());
        return SaveTo(path, static_cast<PictureType>(type));
    }
}

bool GraphOutput::SaveTo(const QString& path, PictureType type) {
    if (isBusy() || !shown())
        return false;
    // SaveGraph and SaveGraphAs take no scope of their own, because a set working_ would make the
    // isBusy test above refuse the save.
    WorkingScope scope(working_);
    return writePicture(path, type);
}

// The vector kinds are drawn, written and returned from inside the first switch. The bitmap kinds
// drop out of it, ask for their options, and go through RenderImage to the second switch.
bool GraphOutput::writePicture(const QString& path, PictureType type) {
    TOutputSettings& settings = settings_;
    // settings is another name for settings_, so the corrected values, and later the chosen JPEG
    // quality or TIFF compression, are kept for the next save.
    settings = settings.checked();
    const int percent = settings.GraphResolution;
    const bool bw = ask(source_.saveBW);
    const QSize s = source_.size();
    const PictureSize size = PictureSizeAt(s.width(), s.height(), source_.margin, percent);
    const double dpi = ScreenPpi() * (percent / 100);
    const QColor background = source_.background ? source_.background(bw) : QColor(Qt::white);

    auto drawVector = [&](QPainter& painter) {
        // The background is painted before the transform, in output pixels, so it covers the
        // margin too. The shift and scale then match those of RenderImage, which puts the graph at
        // the same place in both kinds of file.
        painter.fillRect(QRect(0, 0, size.width, size.height), background);
        const int shift = source_.margin * percent / 100;
        painter.translate(shift, shift);
        painter.scale(percent / 100.0, percent / 100.0);
        source_.draw(painter, bw, OutputTarget::Picture);
    };

    switch (type) {
    case PictureType::Emf:
    case PictureType::Wmf: {
        MetafilePaintDevice device(type == PictureType::Emf, size.width, size.height, dpi,
                                   QStringLiteral("Tavrel"),
                                   source_.description ? source_.description() : QString());
        QPainter painter(&device);
        drawVector(painter);
        // The drawing has to be finished before the bytes are taken from the device.
        painter.end();
        return saveOrReport(path, device.bytes());
    }
    case PictureType::Svg: {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(size.width, size.height));
        svg.setViewBox(QRect(0, 0, size.width, size.height));
        svg.setResolution(qRound(dpi));
        svg.setTitle(QStringLiteral("Tavrel"));
        if (source_.description)
            svg.setDescription(source_.description());
        QPainter painter(&svg);
        drawVector(painter);
        // The generator writes its document to the buffer when painting ends, so the buffer is
        // read only after this.
        painter.end();
        return saveOrReport(path, buffer.data());
    }
    case PictureType::Pdf: {
        // One page the size of the picture at the chosen resolution, drawn
        // as shapes and text.
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setCreator(QStringLiteral("Tavrel"));
        pdf.setTitle(QStringLiteral("Tavrel"));
        pdf.setResolution(qRound(dpi));
        // With no margins the painter's origin is the corner of the page, so the background
        // reaches every edge.
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // A point is 1/72 inch: 2880 pixels at 288 dpi make a page 720 points wide. The divisor is
        // the same rounded dpi that setResolution got, so page and picture agree in pixels.
        // ExactMatch keeps Qt from swapping in a standard paper size that is nearly the same.
        pdf.setPageSize(QPageSize(QSizeF(size.width * 72.0 / qRound(dpi), size.height * 72.0 / qRound(dpi)),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&pdf);
        drawVector(painter);
        // The PDF is completed when painting ends, so the buffer must not be read earlier.
        painter.end();
        return saveOrReport(path, buffer.data());
    }
    // The bitmap kinds carry on below.
    default:
        break;
    }

    // The option dialogs come before the picture is drawn: Cancel writes nothing.
    if (type == PictureType::Jpeg) {
        TJPGCompressionForm form(settings.JpegQuality, source_.parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        settings.JpegQuality = form.Quality();
    } else if (type == PictureType::Tiff) {
        TTIFCompressionForm form(settings.TiffCompression, source_.parent);
        if (form.exec() != QDialog::Accepted)
            return false;
        settings.TiffCompression = form.Compression();
    }

    const QImage image = RenderImage(percent, bw, OutputTarget::Picture);
    // RenderImage has already told the user about the lack of memory, so no second box is shown.
    if (image.isNull())
        return false;
    QString error;
    bool ok = false;
    switch (type) {
    case PictureType::Bmp: {
        // 8 bits unless a rule below applies. A black-and-white picture that needs greys fails the
        // first test and can still get 24 bits through the second.
        int bits = 8;
        if (bw && !ask(source_.blackAndWhiteNeedsGreys))
            bits = 1;
        else if (ask(source_.trueColour))
            bits = 24;
        ok = PictureWriter::WriteBmp(path, image, bits, &error);
        break;
    }
    case PictureType::Jpeg:
        ok = PictureWriter::WriteJpeg(path, image, settings.JpegQuality, static_cast<int>(dpi), &error);
        break;
    case PictureType::Gif:
        ok = PictureWriter::WriteGif(path, image, ask(source_.transparentGif), &error);
        break;
    case PictureType::Tiff:
        ok = PictureWriter::WriteTiff(path, image, settings.TiffCompression, &error);
        break;
    case PictureType::Png: {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        // If the encoding fails, nothing is written and error stays empty, so the box names the
        // file without a reason.
        ok = image.save(&buffer, "PNG") && saveBytes(path, buffer.data(), &error);
        break;
    }
    default:
        break;
    }
    if (!ok)
        saveFailed(path, error);
    return ok;
}

// Returns a new object that the caller owns, or null when no graph is shown or the requested
// bitmap could not be made. The bitmap form carries only an image; the other form offers SVG, PDF
// and an image together.
QMimeData* GraphOutput::ClipboardData(bool asBitmap) const {
    if (!shown())
        return nullptr;
    const bool bw = ask(source_.copyBW);
    auto* data = new QMimeData;
    if (asBitmap) {
        // checked() is used here as a temporary copy, so copying does not alter the stored
        // settings.
        const QImage image = RenderImage(settings_.checked().GraphResolution, bw, OutputTarget::Clipboard);
        if (image.isNull()) {
            delete data;
            return nullptr;
        }
        data->setImageData(image);
        return data;
    }
    // The vector forms ignore the resolution: the graph at its screen size.
    const QSize s = source_.size();
    // At 100 percent the picture is just the graph plus its margins, so drawAt100 needs the margin
    // shift but no scale.
    const PictureSize size = PictureSizeAt(s.width(), s.height(), source_.margin, 100);
    const QColor background = source_.background ? source_.background(bw) : QColor(Qt::white);
    auto drawAt100 = [&](QPainter& painter) {
        painter.fillRect(QRect(0, 0, size.width, size.height), background);
        painter.translate(source_.margin, source_.margin);
        source_.draw(painter, bw, OutputTarget::Clipboard);
    };
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(size.width, size.height));
        svg.setViewBox(QRect(0, 0, size.width, size.height));
        svg.setResolution(ScreenPpi());
        QPainter painter(&svg);
        drawAt100(painter);
        // As in writePicture, the SVG is in the buffer only once the painter has ended.
        painter.end();
        data->setData(QStringLiteral("image/svg+xml"), buffer.data());
    }
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(ScreenPpi());
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        // At 96 ppi a picture 480 pixels wide becomes a page of 360 points.
        pdf.setPageSize(QPageSize(QSizeF(size.width * 72.0 / ScreenPpi(), size.height * 72.0 / ScreenPpi()),
                                  QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&pdf);
        drawAt100(painter);
        painter.end();
        data->setData(QStringLiteral("application/pdf"), buffer.data());
    }
    // Drawn at 100 percent to match the vector forms. If it cannot be made, the SVG and PDF are
    // still returned.
    const QImage image = RenderImage(100, bw, OutputTarget::Clipboard);
    if (!image.isNull())
        data->setImageData(image);
    return data;
}

void GraphOutput::CopyToClipboard(bool asBitmap) {
    if (isBusy() || !shown())
        return;
    WorkingScope scope(working_);
    // On null the clipboard keeps what it had.
    if (QMimeData* data = ClipboardData(asBitmap))
        platform::ui().setClipboardData(data);
}

bool GraphOutput::Paged() const {
    // All three callbacks are required, because DrawPage calls each of them without a further
    // test.
    return source_.pageCount && source_.pageSize && source_.drawPage;
}

// Draws into area of the given painter. A negative page, or a source without page callbacks, puts
// the whole graph on one page; otherwise page counts from 0.
void GraphOutput::DrawPage(QPainter& painter, const QRectF& area, bool blackAndWhite, int page) const {
    if (!shown())
        return;
    const TOutputSettings o = settings_.checked();
    const bool paged = page >= 0 && Paged();
    // A page count below 1 is taken as 1, and a page past the end becomes the last: page 7 of 3
    // draws index 2.
    const int pages = paged ? std::max(1, source_.pageCount()) : 1;
    if (paged)
        page = std::min(page, pages - 1);
    const QSize s = paged ? source_.pageSize(pages, page) : source_.size();
    const double w = s.width() + 2.0 * source_.margin, h = s.height() + 2.0 * source_.margin;
    // Isotropic: the page share of the printable area, the graph's aspect kept.
    const double scale = std::min(area.width() * o.PrintPagePercent / 100.0 / w,
                                  area.height() * o.PrintPagePercent / 100.0 / h);
    // For an area of 2000 x 3000, a page share of 80 percent and a picture of 500 x 600, the scale
    // is the smaller of 3.2 and 4, so the print measures 1600 x 1920.
    const double cx = w * scale, cy = h * scale;
    // The margin percents divide the space left over: 0 is flush left, 50 centres and 100 is flush
    // right. With 2000 wide and 1600 used, 50 percent gives an offset of 200.
    const double x = area.left() + (area.width() - cx) * o.PrintLeftMarginPercent / 100.0;
    const double y = area.top() + (area.height() - cy) * o.PrintTopMarginPercent / 100.0;
    // Paired with restore at the end, so the caller's painter gets back its own transform and
    // clip.
    painter.save();
    painter.translate(x, y);
    painter.scale(scale, scale);
    painter.fillRect(QRectF(0, 0, w, h),
                     source_.background ? source_.background(blackAndWhite) : QColor(Qt::white));
    painter.translate(source_.margin, source_.margin);
    if (paged) {
        // Cuts off whatever drawPage draws beyond its own page. The clip is set after the margin
        // shift, so it lies on the graph's own area, and IntersectClip keeps any clip the caller
        // had set.
        painter.setClipRect(QRect(QPoint(0, 0), s), Qt::IntersectClip);
        source_.drawPage(painter, blackAndWhite, pages, page);
    } else {
        source_.draw(painter, blackAndWhite, OutputTarget::Printer);
    }
    painter.restore();
}

bool GraphOutput::PrintOn(QPrinter& printer) {
    if (!shown())
        return false;
    // The name has to be set before begin, which starts the print job.
    printer.setDocName(QStringLiteral("Tavrel"));
    QPainter painter;
    if (!painter.begin(&printer)) {
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Printing failed"));
        return false;
    }
    // Only the size of the printable rectangle is used, because a painter on a printer has its
    // origin at the corner of the printable area unless full-page mode is on.
    const QRectF area(QPointF(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    DrawPage(painter, area, ask(source_.printBW));
    return painter.end();
}

bool GraphOutput::Print() {
    // A missing probe counts as having no printer, so the command does nothing.
    const auto& printerAvailable = platform::systemSeams().printerAvailable;
    if (isBusy() || !shown() || !printerAvailable || !printerAvailable())
        return false;
    WorkingScope scope(working_);
    QPrinter& printer = GraphPrinter();
    bool selection = false;
    bool accepted = false;
    // A runner that is set takes the place of the Qt dialog, and its answer is treated the same
    // way.
    if (PrintSeam::PrintDialogRunner()) {
        accepted = PrintSeam::PrintDialogRunner()(printer, false, selection);
    } else {
        QPrintDialog dialog(&printer, source_.parent);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        accepted = dialog.exec() == QDialog::Accepted;
    }
    return accepted && PrintOn(printer);
}

void GraphOutput::PrintPreview() {
    if (isBusy() || !shown())
        return;
    // The answer is carried out of the block so that the form is closed and working_ is cleared
    // before printing starts. Inside the block Print would find isBusy true and return without
    // printing.
    bool print = false;
    {
        WorkingScope scope(working_);
        TPrintPreviewForm form(*this, GraphPrinter(), previewPlace_, source_.parent);
        print = form.exec() == QDialog::Accepted;
    }
    if (print) {
        // A source with its own print command gets the call, and Print is the fallback.
        if (source_.print)
            source_.print();
        else
            Print();
    }
}

void GraphOutput::PrintSetup() {
    const auto& printerAvailable = platform::systemSeams().printerAvailable;
    // No test of shown here: the setup concerns the printer alone and works without a graph.
    if (isBusy() || !printerAvailable || !printerAvailable())
        return;
    WorkingScope scope(working_);
    if (PrintSeam::PrintSetupRunner()) {
        PrintSeam::PrintSetupRunner()(GraphPrinter());
        return;
    }
    QPrintDialog dialog(&GraphPrinter(), source_.parent);
    // The result is not needed, since accepting prints nothing and the dialog works directly on
    // the printer that Print uses too.
    dialog.exec();
}

void GraphOutput::PageSetup() {
    if (isBusy())
        return;
    WorkingScope scope(working_);
    TPageSetupForm form(settings_, source_.parent);
    form.exec();
}

void GraphOutput::Resolution() {
    if (isBusy())
        return;
    WorkingScope scope(working_);
    // A default QSize is -1 by -1, and that is what the form receives when no graph is shown.
    // Otherwise it gets the size at 100 percent with the margin on both sides.
    QSize s;
    if (shown())
        s = source_.size() + QSize(2 * source_.margin, 2 * source_.margin);
    TResolutionForm form(settings_, s.width(), s.height(), source_.parent);
    form.exec();
}

} // namespace graphs
