// The program's main window.
#pragma once

#include <QMainWindow>

class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The version text shown in the caption and written into result blocks.
    static QString programVersion() { return QStringLiteral("7.04"); }
};
