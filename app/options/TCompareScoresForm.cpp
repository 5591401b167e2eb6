/*
 * Lets the user pick two ordination graph files and the number of axes to use from each, showing
 * each file's text and row count. The constructor builds two like halves, and picking a file runs
 * LoadSide, which reads its dimensions into points_ and axes_ and its path into the options.
 * ChecksPass relies on those arrays when it compares the row counts and, through AxesAccepted,
 * limits the axes. Both LoadSide and ChecksPass write to the options directly.
 */
#include "options/core/OptionValues.h"
#include "base/StdText.h"

#include "options/TCompareScoresForm.h"

#include "options/AnalysisCommandsHost.h"
#include "base/DialogControls.h"
#include "base/core/FileUtils.h"
#include "base/core/GraphFileDimensions.h"
#include "options/FileChoice.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/core/HelpTopics.h"

#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace tavrel::app;

namespace {
constexpr help::Topic CompareScoresHelpContext = help::CompareScores;
}

TCompareScoresForm::TCompareScoresForm(tavrel::app::OptionValues& options, AnalysisCommandsHost& host,
                                       QWidget* parent)
    : OptionsDialog(QStringLiteral("Compare Scores Setup"), CompareScoresHelpContext, DefaultsKind::None,
                    options, parent) {
    auto* sides = new QHBoxLayout;
    // Each side's controls are named after its ordinal ("1st", "2nd").
    auto build = [&](int index, const QString& title, const char* history, const QString& browseTitle) {
        // The ordinal goes into the middle of the object names: index 0 gives
        // "GraphFile1stComboBox", "Axes1stEdit" and "Rows1stLabel".
        const QByteArray n = index == 0 ? "1st" : "2nd";
        // A reference, so the new controls are recorded in sides_ itself; side() returns a copy
        // and could not be used for this.
        Side& s = sides_[index];
        auto* group = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(group);
        RecentList& list = host.History(history);
        PruneRecentList(list, RecentFileExists);
        s.choice = NewControl<FileChoice>(
            group, (QByteArray("GraphFile") + n + "ComboBox").constData(), QString(), list, host.Folders(),
            FileChoice::Browse{false, browseTitle, QStringLiteral("Graph file (*.gph);;All files (*.*)"),
                               QString(), false});
        auto* axesRow = new QHBoxLayout;
        axesRow->addWidget(new QLabel(QStringLiteral("Axes to include ="), group));
        s.axes = NewControl<QLineEdit>(group, (QByteArray("Axes") + n + "Edit").constData());
        // One digit is enough, because LoadSide never allows more than 3 axes.
        s.axes->setMaxLength(1);
        SetDigitFilter(s.axes);
        axesRow->addWidget(s.axes);
        s.rows = NewControl<QLabel>(group, (QByteArray("Rows") + n + "Label").constData());
        s.text = NewControl<QPlainTextEdit>(group, (QByteArray("GraphFile") + n + "RichEdit").constData());
        s.text->setReadOnly(true);
        // Without wrapping, each line of the file stays on one line, and with the fixed-width font
        // its columns line up.
        s.text->setLineWrapMode(QPlainTextEdit::NoWrap);
        s.text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(s.choice);
        layout->addLayout(axesRow);
        layout->addWidget(s.rows);
        layout->addWidget(s.text);
        sides->addWidget(group);
    };
    build(0, QStringLiteral("First Graph File"), "Compare Scores 1st History",
          QStringLiteral("First Ordination Graph File"));
    build(1, QStringLiteral("Second Graph File"), "Compare Scores 2nd History",
          QStringLiteral("Second Ordination Graph File"));
    body()->addLayout(sides);
    for (int i = 0; i < 2; ++i) {
        Side s = side(i);
        // The stored path is loaded before the signal is connected, so a selectionChanged raised
        // during this first load does not lead back into LoadSide. The path passed is the option
        // string itself, which LoadSide later assigns to itself without effect.
        LoadSide(i, *s.item);
        connect(s.choice, &FileChoice::selectionChanged, this,
                [this, i] { LoadSide(i, side(i).choice->Selected()); });
    }
}

// Returns a copy of the side's control pointers with `item` aimed at the matching option string:
// index 0 gives the first file, any other index the second. Changing the copy does not alter
// sides_, but writing through `item` changes the options.
TCompareScoresForm::Side TCompareScoresForm::side(int index) {
    OptionValues& ov = options_;
    Side s = sides_[index];
    s.item = index == 0 ? &ov.CompareScores1stFile : &ov.CompareScores2ndFile;
    return s;
}

void TCompareScoresForm::LoadSide(int index, const std::string& path) {
    Side s = side(index);
    // With no path there is nothing to show, and the controls are left as they are.
    if (path.empty())
        return;
    // When the user picks a file the path comes from the choice itself and needs no refill; at the
    // start this puts the stored path into it.
    if (s.choice->Selected() != path)
        s.choice->Fill(path);
    s.choice->comboBox()->setToolTip(stdtext::q(path));
    GraphFileDims dims;
    if (ReadGraphFileDimensions(path, dims) != GraphFileRead::Ok) {
        s.text->clear();
        return;
    }
    QFile file(QString::fromStdString(path));
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        s.text->setPlainText(
            platform::fromFileText(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()))));
    }
    points_[index] = dims.points;
    // Caps the usable axes at 3: a file with 5 axes gives 3, and one with 2 gives 2. AxesAccepted
    // takes this as its upper limit.
    axes_[index] = std::min(dims.axes, 3);
    *s.item = path;
    // Each newly loaded file presets the entry to the most axes it allows, replacing what was
    // typed for the file before.
    s.axes->setText(QString::number(axes_[index]));
    s.rows->setText(QStringLiteral("Rows = ") + QString::number(dims.points));
}

bool TCompareScoresForm::AxesAccepted(int index) {
    Side s = side(index);
    // toInt gives 0 for text that is not a number, so such an entry fails the lower bound of 1.
    const int axes = s.axes->text().trimmed().toInt();
    if (axes >= 1 && axes <= axes_[index])
        return true;
    static const char* const phrases[] = {"Only 1 axis is present in ", "Choose 1 or 2 axes in ",
                                          "Choose 1, 2, or 3 axes in "};
    // Turns the axis count into a position in the phrases: 2 axes give position 1, "Choose 1 or 2
    // axes in ". The clamp keeps the position between 0 and 2 whatever count is held.
    const int phrase = std::clamp(axes_[index], 1, 3) - 1;
    platform::ui().messageBox(platform::MsgKind::Error,
                              QString::fromLatin1(phrases[phrase]) +
                                  stdtext::q(ExtractFileName(s.choice->Selected())));
    return Refuse(s.axes);
}

bool TCompareScoresForm::ChecksPass() {
    if (!sides_[0].choice->SelectionGiven())
        return Refuse(sides_[0].choice->comboBox());
    if (!sides_[1].choice->SelectionGiven())
        return Refuse(sides_[1].choice->comboBox());
    const std::string first = sides_[0].choice->Selected();
    const std::string second = sides_[1].choice->Selected();
    if (first == second) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The two ordination graph files can not be the same."));
        return Refuse(sides_[1].choice->browseButton());
    }
    // The counts are those LoadSide read from the files' dimensions; no file is read again here.
    if (points_[0] != points_[1]) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("First ordination graph file\r") + stdtext::q(first) + QStringLiteral("\rwith ") +
                QString::number(points_[0]) +
                QStringLiteral(
                    " rows\rmust have the same number of rows as\rsecond ordination graph file \r") +
                stdtext::q(second) + QStringLiteral("\rwith ") + QString::number(points_[1]) +
                QStringLiteral(" rows"));
        return Refuse(sides_[1].choice->browseButton());
    }
    // Blank entries on both sides are looked for before AxesAccepted runs. It would read a blank
    // as 0 and answer with an axis phrase instead of "Entry is blank".
    for (QLineEdit* e : {sides_[0].axes, sides_[1].axes})
        if (e->text().trimmed().isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Entry is blank"));
            return Refuse(e);
        }
    OptionValues& ov = options_;
    if (!AxesAccepted(0))
        return false;
    // AxesAccepted has just tested this same text, so the number stored lies between 1 and
    // axes_[0].
    ov.Axes1stFile = sides_[0].axes->text().trimmed().toInt();
    if (!AxesAccepted(1))
        return false;
    ov.Axes2ndFile = sides_[1].axes->text().trimmed().toInt();
    ov.CompareScores1stFile = first;
    ov.CompareScores2ndFile = second;
    return true;
}
