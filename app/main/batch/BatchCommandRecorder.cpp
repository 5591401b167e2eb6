#include "main/batch/BatchCommandRecorder.h"

#include "base/FileChecks.h"
#include "main/core/BatchCommandFile.h"
#include "main/core/LaunchState.h"
#include "main/core/RunnerFiles.h"
#include "main/hosts/BatchRecorder.h"
#include "options/core/OptionValues.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

namespace app = tavrel::app;
namespace wf = tavrel::workfiles;
using platform::MsgKind;

int BatchCommandRecorder::RecordingType(const app::AnalysisRequest& request, int armedType) {
    if (request.module == "BATCHHARVEST7")
        return app::BatchGlean;
    if (request.module == "DATACONVERT7" && request.options && request.options->DCARA == 0)
        return armedType;
    return app::BatchAnalysis;
}

bool BatchCommandRecorder::Record(const app::AnalysisRequest& request,
                                  const std::function<void()>& endLaunch) {
    if (!state_.BatchRecording)
        return false;
    // The chosen names are written while recording too: the recorded
    // command reads them when it plays.
    std::string reason;
    if (request.choices && !app::WriteChoicesFile(request.workFolder, *request.choices, &reason)) {
        platform::ui().messageBox(
            MsgKind::Error,
            app::CouldNotWriteText(QString::fromStdString(request.workFile(wf::ChoicesFile)), reason));
        return true;
    }
    if (request.addIn) {
        // A recorded add-in would store its full path, which names nothing
        // on another machine and is no module of the program's table.
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Add-ins cannot be recorded as batch commands."));
        return true;
    }
    recorder_.GetRecording(QString::fromStdString(request.module),
                           RecordingType(request, state_.RecordingType));
    endLaunch();
    if (state_.BatchWindowRecording) {
        state_.BatchWindowRecording = false;
        recorder_.Batch();
    }
    return true;
}
