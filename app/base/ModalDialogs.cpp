#include "base/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

std::function<int(QDialog&)>& ModalDialogs::Runner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

int ModalDialogs::Exec(QDialog& dialog) {
    return Exec(dialog, Runner());
}

int ModalDialogs::Exec(QDialog& dialog, const std::function<int(QDialog&)>& runner) {
    return runner ? runner(dialog) : dialog.exec();
}

bool ModalDialogs::Blocks(const QObject* context) {
    const QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    const QWidget* widget = nullptr;
    for (const QObject* o = context; o && !widget; o = o->parent())
        widget = qobject_cast<const QWidget*>(o);
    if (!widget)
        return false;
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w == modal)
            return false;
    return true;
}
