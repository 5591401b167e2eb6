#include "main/RunnerHost.h"

#include "main/TAskUseTempForm.h"
#include "main/TModifiedForm.h"
#include "matrix/TMatrixForm.h"

#include <QFileInfo>
#include <QWidget>

int RunnerHost::ShowModifiedForm(const tavrel::app::ModifiedDialogText& text) {
    TModifiedForm form(text, MainWindow());
    const int result = form.exec();
    return result == 0 ? 2 : result;
}

bool RunnerHost::AskUseTemp(int slot, const QString& tempPath, const QString& question) {
    (void)slot;
    // A preview of the offered matrix above the question, as a read-only
    // matrix window that reads its cells from the temporary file.
    tavrel::app::TMatrixForm preview(MainWindow());
    preview.setWindowFlag(Qt::Window, true);
    preview.SetFilePath(tempPath);
    preview.setWindowTitle(QFileInfo(tempPath).fileName());
    if (preview.SetupTempIndex())
        preview.show();
    TAskUseTempForm form(question, MainWindow());
    return ExecAskUseTemp(form) == 1;
}

int RunnerHost::ExecAskUseTemp(QDialog& form) {
    return form.exec();
}
