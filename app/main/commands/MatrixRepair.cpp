#include "options/core/OptionValues.h"

#include "main/commands/MatrixRepair.h"

#include "main/runner/GaugeLoader.h"
#include "main/runner/GaugeProgressSink.h"
#include "main/hosts/MenuRefresh.h"
#include "main/runner/TAnalysisRunner.h"
#include "base/FileChecks.h"
#include "base/Locale.h"
#include "base/core/EntryChecks.h"
#include "base/core/FileUtils.h"
#include "main/core/LaunchState.h"
#include "main/core/MatchingNamesPause.h"
#include "main/hosts/SlotGuard.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/MatrixFileSaver.h"
#include "matrix/MatrixWindowOfSlot.h"
#include "matrix/TMatrixErrorForm.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/MatrixCellInput.h"
#include "matrix/core/ImportedMatrixNames.h"
#include "matrix/core/MatrixErrorListing.h"
#include "matrix/core/RepairMatrixWriter.h"
#include "matrix/core/RepairReport.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"
#include "session/core/Session.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

namespace {

constexpr const char* TempNames[3] = {wf::TempMatrix, wf::TempMatrix2, wf::TempMatrix3};

std::unique_ptr<app::ProgressSink> progressFor(GaugeLoader* gauge) {
    if (gauge)
        return std::make_unique<GaugeProgressSink>(*gauge);
    return std::make_unique<app::SilentProgress>();
}

// True when both files hold the same bytes (false when either is unreadable).
bool sameBytes(const QString& a, const QString& b) {
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    constexpr qint64 Block = 1 << 16;
    while (!fa.atEnd()) {
        const QByteArray x = fa.read(Block);
        if (x.isEmpty() || x != fb.read(Block))
            return false;
    }
    return true;
}

double replacementNumber(const QString& text) {
    double value = 0.0;
    app::ParseWholeReal(
        app::LocalDecimalToDot(platform::toFileText(text.trimmed()), app::LocaleDecimalSeparator()), value);
    return value;
}

} // namespace

void MatrixRepair::RepairEmptyDataCells(int slot) {
    auto* window = app::MatrixWindowOfSlot(runner_.session().slotTable(), slot);
    if (!window)
        return;
    app::TChildParams& record = runner_.session().slotTable().record(slot);
    runner_.session().currentSlot() = &record;

    // The cells as the window shows them, typed texts included.
    const std::unique_ptr<app::MatrixCellInput> input = window->CellInput(window->Editing());
    app::MatrixCellInput& cells = *input;

    std::unique_ptr<app::ProgressSink> progress = progressFor(surroundings_.gauge);
    app::MatrixErrorListing listing;
    {
        const std::vector<app::TMatrixError>& errors = runner_.session().matrixErrors()[slot];
        // A long list shows the gauge; a short one the working message.
        const bool working = errors.size() <= app::MatrixErrorListing::GaugeThreshold;
        if (working)
            runner_.WorkingMsg(true);
        const bool listed = listing.build(record, errors, cells, *progress, record.fileName,
                                          runner_.session().unlistedMatrixErrors()[slot]);
        if (working)
            runner_.WorkingMsg(false);
        if (!listed)
            return;
    }

    // The user's choice.
    int method = 0;
    QString methodCaption, quantitative, categorical;
    bool bothMainAndSecond = false, mainAndTraits = false;
    {
        TMatrixErrorForm::ResultServices services;
        services.resultCheck = [this] { return slotGuard_.ModifiedOK(app::ResultSlot); };
        services.workFolder = runner_.session().folders().workFolder;
        services.showResult = [this] {
            slotGuard_.OpenResultFile();
            menus_.UpdateMenus();
        };
        TMatrixErrorForm form(runner_.session().slotTable(), slot, listing, services, surroundings_.parent);
        const int result = execForm ? execForm(form) : form.exec();
        if (result != QDialog::Accepted || form.Method() == 0)
            return;
        method = form.Method();
        methodCaption = form.MethodCaption();
        quantitative = form.QuantitativeReplacement();
        categorical = form.CategoricalReplacement();
        bothMainAndSecond = form.RemoveFromMainAndSecond();
        mainAndTraits = form.RemoveFromMainAndTraits();
    }

    // The report replaces RESULT.TXT, which may hold unsaved results.
    if (!slotGuard_.ModifiedOK(app::ResultSlot))
        return;

    const QString repairPath = runner_.workFile(RepairFile);
    const QString restorePath = runner_.workFile(RestoreFile);
    app::LaunchState& state = runner_.state();
    // Whatever happens from here, the repair's own files go.
    struct Cleanup {
        MatrixRepair& self;
        QString repair, restore;
        ~Cleanup() {
            QFile::remove(repair);
            QFile::remove(restore);
            self.runner_.state().ChoiceList = nullptr;
            if (self.arrangeMatrices)
                self.arrangeMatrices();
        }
    } cleanup{*this, repairPath, restorePath};

    // The module's list of names to take out.
    std::vector<app::ChoiceItem> choices;
    if (method == 3 || method == 4) {
        const std::vector<std::string>& names = method == 3 ? record.rowNames : record.columnNames;
        const std::vector<char>& marks = method == 3 ? listing.removableRows() : listing.removableColumns();
        choices.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            choices.push_back({names[i], i < marks.size() && marks[i] != 0});
    }

    {
        record.editing = true;
        // The write walks the whole matrix in file order.
        cells.setSequential(record.dataColumns);
        app::RepairMatrixWriter writer(record, listing, cells, method, replacementNumber(quantitative),
                                       platform::toFileText(categorical, 20));
        const app::QelWriteResult written = writer.write(repairPath.toStdString(), *progress);
        // Writing the repaired copy ends editing mode.
        record.editing = false;
        if (!written.ok()) {
            app::MatrixFileSaver::report(written);
            return;
        }
    }

    if (method == 1 || method == 2) {
        const std::string report = app::RepairReport::ReplacedData(
            method, methodCaption.toStdString(), platform::toFileText(quantitative),
            platform::toFileText(categorical, 20), listing.lines(), std::chrono::system_clock::now());
        const QString resultPath = runner_.workFile(wf::ResultFile);
        std::string reason;
        if (!app::WriteResultBlock(resultPath.toStdString(), report, false, &reason)) {
            platform::ui().messageBox(
                MsgKind::Error, app::WithReason(QStringLiteral("File access error ") + resultPath, reason));
            return;
        }
        if (surroundings_.endBeep)
            platform::ui().beep();
        slotGuard_.OpenResultFile();
        if (!runner_.CopyFile(repairPath, runner_.workFile(TempNames[slot])))
            return;
        slotGuard_.CkTemp(slot);
        menus_.UpdateMenus();
        return;
    }

    // Removal through the data-modification module, on a copy.
    if (!runner_.CopyFile(QString::fromStdString(record.path), restorePath))
        return;
    const std::string formerPath = record.path;
    record.path = repairPath.toStdString();
    state.ChoiceList = &choices;
    // Rows leaving both matrices leave one after the other: in between the
    // two cannot match, and that is no news to the user.
    std::optional<app::MatchingNamesPause> bothInTurn;
    if (method == 3 && bothMainAndSecond)
        bothInTurn.emplace();
    const bool succeeded = runRemoval(slot, method == 3 ? 0 : 1);
    if (!succeeded) {
        // The slot names its own file again, as it was. The copy goes back
        // only when the file no longer holds it, so that an intact file (a
        // read-only one included) is not written at all.
        const QString own = QString::fromStdString(formerPath);
        if (!sameBytes(restorePath, own))
            runner_.CopyFile(restorePath, own);
        record.path = formerPath;
        return;
    }
    // The user declined the module's matrix: the slot keeps its own file
    // rather than naming the repaired copy, which goes now.
    if (record.path == repairPath.toStdString())
        record.path = formerPath;

    // The same names out of the matching matrix.
    int other = -1, otherRowCol = 0;
    if (method == 3 && bothMainAndSecond)
        other = slot == app::MainSlot ? app::SecondSlot : app::MainSlot;
    else if (method == 3 && mainAndTraits)
        other = app::MainSlot, otherRowCol = 1;
    else if (method == 4 && mainAndTraits)
        other = app::TraitsSlot;
    if (other >= 0) {
        state.ChoiceList = &choices;
        runner_.ContinueCommand();
        runRemoval(other, otherRowCol);
    }
}

bool MatrixRepair::runRemoval(int slot, int rowCol) {
    app::OptionValues& ov = runner_.session().options();
    const std::uint16_t keptTrans = ov.TransOption;
    const std::uint16_t keptRowCol = ov.RelativizeOptions.RowCol;
    const std::uint16_t keptMatrix = ov.MatrixOption;
    ov.TransOption = 21;
    ov.RelativizeOptions.RowCol = static_cast<std::uint16_t>(rowCol);
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    app::LaunchState& state = runner_.state();
    state.RunCompleted = false;
    runner_.DoFunction(QStringLiteral("DATAMODIFY7"));
    const bool succeeded = state.RunCompleted && !QFileInfo::exists(runner_.workFile(wf::ErrorFile));
    ov.TransOption = keptTrans;
    ov.RelativizeOptions.RowCol = keptRowCol;
    ov.MatrixOption = keptMatrix;
    return succeeded;
}
