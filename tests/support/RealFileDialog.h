// The next open or save dialog of the program shown for real - Qt's own
// file dialog, through the real Ui services - while messages and the rest
// stay scripted by the fake. Once the dialog has read its folder, the files
// it lists there are recorded; then `answer` is chosen and accepted (an
// empty answer cancels). The dialogs after it are the fake's again.
#pragma once

#include "FakeUi.h"

#include "platform/QtUi.h"

#include <QString>
#include <QStringList>
#include <QTimer>

namespace testsupport {

class RealFileDialog {
  public:
    // `waitFor`: a file name the listing is awaited for (up to two seconds)
    // before it is recorded; without one the listing is taken once it stops
    // growing. `caption`: only the dialog of this title is the real one.
    RealFileDialog(FakeUi& fake, QString answer, QString waitFor = {}, QString caption = {});
    ~RealFileDialog();
    RealFileDialog(const RealFileDialog&) = delete;
    RealFileDialog& operator=(const RealFileDialog&) = delete;

    bool shown = false;
    QStringList listed;      // the files listed, sorted
    QStringList nameFilters; // the dialog's filters as Qt took them

  private:
    void tick();
    FakeUi& fake_;
    platform::QtUi real_;
    QTimer timer_;
    QString answer_, waitFor_;
    int ticks_ = 0;
    qsizetype lastCount_ = -1;
    int steady_ = 0;
};

} // namespace testsupport
