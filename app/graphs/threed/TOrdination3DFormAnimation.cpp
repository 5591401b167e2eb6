// The 3D window's animated-GIF command: asks where, lets the recorder turn
// the view and, when the user asks, plays what it wrote.
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TAnimationViewerForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/TAnimatedGifOptions.h"
#include "platform/Ui.h"

#include <QFileInfo>
#include <QPushButton>

namespace graphs {

void TOrdination3DForm::SaveAnimatedGifAsClick() {
    if (!GraphShown)
        return;
    TAnimatedGifOptions& o = AnimatedGifOptions();
    const QFileInfo last(QString::fromStdString(o.GIFFileName));
    const QString start = o.GIFFileName.empty() ? QString() : last.absolutePath() + QLatin1Char('/') + last.completeBaseName();
    QString path = platform::ui().saveFileName(QStringLiteral("Save Animated GIF As"), start,
                                               QStringLiteral("GIF (*.gif)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".gif");
    o.GIFFileName = path.toStdString();
    int outcome = 0;
    {
        TAnimationForm recorder(*this);
        if (recorder.exec() == QDialog::Accepted)
            outcome = recorder.Outcome();
    }
    if (outcome != 3)
        return;
    TAnimationViewerForm viewer(path, this);
    // Only a transparent background lets the viewer's colour show through.
    viewer.BackgroundColorButton->setVisible(AnimatedGifOptions().Transparent);
    // The graph waits while the viewer plays.
    setCursor(Qt::WaitCursor);
    viewer.exec();
    unsetCursor();
}

} // namespace graphs
