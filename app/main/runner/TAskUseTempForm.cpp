#include "main/runner/TAskUseTempForm.h"

#include "base/DialogControls.h"

#include "platform/Ui.h"
#include "help/HelpService.h"
#include "matrix/TMatrixForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdint>

TAskUseTempForm::TAskUseTempForm(const QString& question, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Transformed Matrix"));
    auto* layout = new QVBoxLayout(this);
    auto* label = NewControl<QLabel>(this, "Label1", question);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* discard = new QPushButton(QStringLiteral("&Discard"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    buttons->addWidget(ok);
    buttons->addWidget(discard);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { done(1); });
    connect(discard, &QPushButton::clicked, this, [this] { done(2); });
    connect(this, &QDialog::rejected, this, [this] { setResult(2); });
    help::connectHelp(*this, help, help::UseTemporaryFile);
}

void TAskUseTempForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (preview_ && preview_->windowHandle() && windowHandle())
        preview_->windowHandle()->setTransientParent(windowHandle());
}

QSize TempPreviewSize(tavrel::app::TMatrixForm& preview) {
    // Room for the name column, up to eight data columns and twenty data
    // rows under the header rows, within the screen.
    const QFontMetrics metrics(preview.font());
    const int cellWidth = metrics.horizontalAdvance(QLatin1Char('0')) * 13 + 12;
    const int cellHeight = metrics.height() + 8;
    const auto columns =
        static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(preview.FileColumns(), 1), 8));
    const auto rows =
        static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(preview.FileRows(), 1), 24));
    QSize size((columns + 1) * cellWidth + 48, (rows + 1) * cellHeight + 64);
    size = size.expandedTo(QSize(480, 320));
    if (const QScreen* screen = preview.screen()) {
        const QRect available = screen->availableGeometry();
        if (!available.isEmpty())
            size = size.boundedTo(available.size() * 9 / 10);
    }
    return size;
}

bool AskUseTempWithPreview(tavrel::app::SlotTable& table, tavrel::app::CellNumberFormatting& numberFormat,
                           const QString& tempPath, const QString& question, QWidget* owner,
                           const std::function<int(QDialog&)>& exec) {
    // A preview of the offered matrix above the question, as a read-only
    // matrix window that reads its cells from the temporary file.
    tavrel::app::TMatrixForm preview(table, numberFormat, owner);
    // A window of its own, but one the window manager keeps above the main
    // window: a plain top-level window shown without a user's click is put
    // under the active (maximized) main window by some window managers, and
    // the user would be asked about a matrix they cannot see.
    preview.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    preview.SetFilePath(tempPath);
    preview.setWindowTitle(QFileInfo(tempPath).fileName());
    TAskUseTempForm form(question, owner);
    if (preview.SetupTempIndex()) {
        // In front of the main window and large enough for the first rows
        // and columns: the user is asked to adopt what they can see.
        preview.resize(TempPreviewSize(preview));
        const QRect area = owner ? owner->geometry() : QRect();
        if (!area.isEmpty())
            preview.move(area.topLeft() + QPoint(24, 24));
        ShowInFront(preview, owner);
        // The question beside the preview, not over it.
        form.adjustSize();
        form.move(preview.geometry().right() + 12, preview.geometry().top());
        // The user checks the matrix before answering: its preview scrolls
        // while the question waits.
        form.keepUsable(&preview);
    }
    return (exec ? exec(form) : form.exec()) == 1;
}

void ShowInFront(QWidget& window, QWidget* owner) {
    // Transient for the owner's window, so that the window manager stacks it
    // above the owner whatever its focus rules; then shown, raised and made
    // the active window before anything else is asked.
    window.winId();
    if (owner && owner->window()->windowHandle() && window.windowHandle())
        window.windowHandle()->setTransientParent(owner->window()->windowHandle());
    window.show();
    window.raise();
    window.activateWindow();
    QCoreApplication::processEvents();
}
