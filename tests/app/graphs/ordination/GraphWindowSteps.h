// Steps the graph-from-main-window tests share on the way to a graph
// window: the answers to the windows before it and its showing.
#pragma once

#include "graphs/ordination/TGraphMainForm.h"
#include "base/DialogControls.h"
#include "options/RadioGroup.h"
#include "options/TPCASetupForm.h"
#include "main/project/TModifiedForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <utility>

namespace graphtest {

// Shows the graph window at the size the tests draw at and lets it take
// its activation.
inline void showGraphWindow(graphs::TGraphMainForm& graph) {
    graph.resize(900, 650);
    graph.show();
    for (int i = 0; i < 10 && !graph.Model().Activated; ++i)
        QApplication::processEvents();
}

// The PCA set-up, if `dialog` is one, accepted for correlations without
// the randomization test; true when it was.
inline bool acceptPcaOnCorrelations(QDialog& dialog) {
    auto* pca = dynamic_cast<TPCASetupForm*>(&dialog);
    if (!pca)
        return false;
    ControlOf<RadioGroup>(*pca, "CrossProductsRadioGroup")->setIndex(0);
    ControlOf<QCheckBox>(*pca, "RandomizationTestCheckBox")->setChecked(false);
    dialog.accept();
    return true;
}

// The answers on the way from a PCA to its graph: the PCA set-up accepted
// for correlations and the PCA's unsaved results discarded (7); every other
// window is left to `rest`.
inline std::function<int(QDialog&)> pcaAnswersThen(std::function<int(QDialog&)> rest) {
    return [rest = std::move(rest)](QDialog& dialog) {
        if (acceptPcaOnCorrelations(dialog))
            return dialog.result();
        if (dynamic_cast<TModifiedForm*>(&dialog))
            return 7;
        return rest(dialog);
    };
}

// A window the test does not script: Getting Started is closed, anything
// else accepted. Returns the answer.
inline int answerUnscripted(QDialog& dialog) {
    if (dialog.windowTitle() == QStringLiteral("Getting Started"))
        dialog.reject();
    else
        dialog.accept();
    return dialog.result();
}

// Answers the first visible dialog of type T with `answer` once it shows
// (for the dialogs a graph window runs itself).
template <class T> void answerWhenShown(std::function<void(T&)> answer, int attempts = 300) {
    QTimer::singleShot(5, [answer, attempts] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<T*>(w); d && d->isVisible()) {
                answer(*d);
                return;
            }
        if (attempts > 0)
            answerWhenShown<T>(answer, attempts - 1);
    });
}

} // namespace graphtest
