/*
 * Words the warning and turns the answer into the caller's new labelling flag; the count is not
 * compared with the limit here, so callers decide when to warn.
 */
#include "graphs/common/TooManyLabelsMsg.h"

#include "platform/Ui.h"

namespace graphs {

bool TooManyLabelsMsg(const QString& kind, int count, bool ask) {
    QString text = QString::number(count) + " points (" + kind + ") exceeds the maximum number (" +
                   QString::number(kMaxLabelledPoints) + ") that can be labeled.";
    if (!ask) {
        platform::ui().messageBox(platform::MsgKind::Error, text, QString(), platform::Ok);
        return false;
    }
    text += "\n\nDo you want to turn off (" + kind + ") point labeling to enable \n" +
            "labeling individual points by right clicking the point?";
    const platform::MsgButton b = platform::ui().messageBox(platform::MsgKind::Error, text, QString(),
                                                            platform::Yes | platform::No, platform::Yes);
    // Yes means labelling goes off, so No alone gives true.
    return b == platform::No;
}

} // namespace graphs
