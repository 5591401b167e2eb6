// The 3D window's animated-GIF command: asks where, then lets the recorder
// turn the view.
#include "graphs/threed/TAnimationForm.h"
#include "graphs/threed/TOrdination3DForm.h"
#include "graphs/threed/core/TAnimatedGifOptions.h"
#include "platform/Ui.h"

#include <QFileInfo>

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
    TAnimationForm recorder(*this);
    recorder.exec();
}

} // namespace graphs
