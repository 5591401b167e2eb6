// The program's main window.
#pragma once

#include "main/GaugeLoader.h"

#include <QMainWindow>

class TMainForm : public QMainWindow {
    Q_OBJECT
  public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The version text shown in the caption and written into result blocks.
    static QString programVersion() { return QStringLiteral("7.04"); }

    // A module runs or a window loads its data; commands that start work
    // refuse while it is set.
    bool BusyFlag = false;

    // The progress gauge: LoadGauge resets the abort state and loads the
    // module; when it cannot, the user is told why, BusyFlag is cleared and
    // the result is false. The gauge's entries and its abort state
    // (GaugeAbortState) and UpdateDownloadActive are reached through gauge().
    bool LoadGauge() { return gauge_.LoadGauge(&BusyFlag); }
    void UnloadGauge() { gauge_.UnloadGauge(); }
    GaugeLoader& gauge() { return gauge_; }

    // The program became the active application: bring a loaded gauge's
    // window to the front, where the user can reach its Cancel button.
    void AppActivate();

  private:
    GaugeLoader gauge_;
};
