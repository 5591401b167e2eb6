#include "main/TMainForm.h"

#include <QAction>
#include <QMenuBar>

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Tavrel ") + programVersion());
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exitAction = file->addAction(tr("E&xit"));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);
    resize(800, 600);
}

TMainForm::~TMainForm() = default;
