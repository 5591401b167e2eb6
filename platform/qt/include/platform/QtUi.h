// The real user-interface services, on Qt Widgets.
#pragma once

#include "platform/Ui.h"

namespace platform {

// Shows each request as a modal Qt dialog over the active window or passes it to the application's
// clipboard, beep or desktop opener. The file name methods share one dialog routine that converts
// the filter and completes missing extensions; a cancelled dialog gives an empty result.
class QtUi final : public Ui {
  public:
    // Help runs the callback and shows the box again. Escape returns Cancel if offered, otherwise
    // No if offered, otherwise Ok.
    MsgButton messageBox(MsgKind kind, const QString& text, const QString& caption, unsigned buttons,
                         MsgButton defaultButton, const std::function<void()>& help) override;
    bool inputBox(const QString& caption, const QString& prompt, QString& value) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter,
                         QString* selectedFilter) override;
    QString folderName(const QString& caption, const QString& dir) override;
    QString appendFileName(const QString& caption, const QString& dir, const QString& filter) override;
    bool chooseColor(QColor& color, const QString& caption) override;
    bool chooseFont(QFont& font, const QString& caption) override;
    void beep() override;
    void setClipboardText(const QString& text) override;
    void setClipboardImage(const QImage& image) override;
    void setClipboardData(QMimeData* data) override;
    QString clipboardText() override;
    bool openDesktop(const QUrl& url) override;
};

} // namespace platform
