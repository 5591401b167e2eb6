#include "matrix/ErrorListCopy.h"

#include "base/DialogControls.h"
#include "base/core/FileUtils.h"
#include "base/core/ResultLogBlocks.h"
#include "matrix/core/RepairReport.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "tavrel/WorkFiles.h"

#include <QDialog>
#include <QPushButton>

#include <chrono>

namespace app = tavrel::app;

bool CopyErrorListToResults(QDialog& dialog, const std::vector<std::string>& lines,
                            const ErrorListCopyServices& services) {
    // QDialog's own hide() would end a modal exec() and so close the window
    // as cancelled; hiding it as a plain widget keeps it running.
    dialog.QWidget::setVisible(false);
    const bool passed = !services.resultCheck || services.resultCheck();
    dialog.show();
    if (!passed)
        return false;
    const std::string caption = platform::toFileText(dialog.windowTitle());
    const std::string path =
        app::IncludeTrailingSeparator(services.workFolder) + tavrel::workfiles::ResultFile;
    const std::string text = app::RepairReport::ErrorList(caption, lines, std::chrono::system_clock::now());
    if (!app::WriteResultBlock(path, text, false)) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("File access error ") + QString::fromStdString(path));
        return false;
    }
    if (services.showResult)
        services.showResult();
    return true;
}

QPushButton* NewCopyToResultsButton(QDialog& dialog, std::function<std::vector<std::string>()> lines,
                                    ErrorListCopyServices services) {
    auto* button = NewControl<QPushButton>(&dialog, "ResultsButton", QStringLiteral("Copy to Results"));
    button->setAutoDefault(false);
    QObject::connect(button, &QPushButton::clicked, &dialog,
                     [&dialog, button, lines = std::move(lines), services = std::move(services)] {
                         if (CopyErrorListToResults(dialog, lines(), services))
                             button->setEnabled(false);
                     });
    return button;
}
