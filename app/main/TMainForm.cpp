#include "main/TMainForm.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenuBar>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tavrel ") + programVersion());
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exitAction = file->addAction(tr("E&xit"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    resize(800, 600);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            AppActivate();
    });
}

void TMainForm::AppActivate() {
    if (isVisible() && gauge_.isLoaded())
        gauge_.focusTherm();
}

TMainForm::~TMainForm() = default;
