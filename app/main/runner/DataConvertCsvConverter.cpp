// Conversion to comma-separated work files by the conversion module.
#include "options/core/OptionValues.h"

#include "main/runner/DataConvertCsvConverter.h"

#include "main/runner/TAnalysisRunner.h"
#include "main/core/TransferFileTypes.h"
#include "main/core/TransferOptionsLoan.h"
#include "base/Locale.h"
#include "matrix/SlotRefusals.h"
#include "options/core/OptionsFileWriter.h"
#include "platform/Ui.h"
#include "session/core/Session.h"
#include "tavrel/WorkFiles.h"

using namespace tavrel::app;
namespace wf = tavrel::workfiles;

// Returns true only when the options file was written, the module call succeeded and no error file
// was reported; each earlier failure returns at once.
bool DataConvertCsvConverter::Convert(int slot, const std::string& matrixPath, const std::string& csvName) {
    OptionValues& ov = runner_.session().options();
    // `ov` refers to the session's own options, so the assignments below change shared values. The
    // loan is taken before the first of them and lives until whichever return ends the method.
    const TransferOptionsLoan conversionOnly(ov);
    ov.ImportExportOption = 2;
    ov.FileType = StoredFileType(TransferFileType::Csv);
    ov.Suppress = 1;
    ov.MatrixOption = static_cast<std::uint16_t>(slot);
    ov.ExportName = csvName;
    ov.ImportExportWorkFile = matrixPath;
    const OptionsFileResult written =
        WriteOptionsFile(ov, runner_.workFile(wf::OptionsFile).toStdString(), LocaleDecimalSeparator());
    if (!written) {
        platform::ui().messageBox(platform::MsgKind::Error, QString::fromStdString(written.message));
        return false;
    }
    if (!runner_.RunDll(QStringLiteral("DATACONVERT7")))
        return false;
    // A call that went through can still have failed inside the module, so the error file decides.
    return !ShowErrorFileIfPresent(runner_.session().folders().workFolder);
}
