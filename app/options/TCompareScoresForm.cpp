#include "options/core/OptionValues.h"

#include "options/TCompareScoresForm.h"

#include "options/AnalysisCommandsHost.h"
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
    auto build = [&](const QString& title, const char* history, const QString& browseTitle,
                     FileChoice*& choice, QLineEdit*& axes, QLabel*& rows, QPlainTextEdit*& text) {
        auto* group = new QGroupBox(title, this);
        auto* layout = new QVBoxLayout(group);
        RecentList& list = host.History(history);
        PruneRecentList(list, RecentFileExists);
        choice = new FileChoice(
            QString(), list, host.Folders(),
            {false, browseTitle, QStringLiteral("Graph file (*.gph);;All files (*.*)"), QString(), false},
            group);
        auto* axesRow = new QHBoxLayout;
        axesRow->addWidget(new QLabel(QStringLiteral("Axes to include ="), group));
        axes = new QLineEdit(group);
        axes->setMaxLength(1);
        SetDigitFilter(axes);
        axesRow->addWidget(axes);
        rows = new QLabel(group);
        text = new QPlainTextEdit(group);
        text->setReadOnly(true);
        text->setLineWrapMode(QPlainTextEdit::NoWrap);
        text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        layout->addWidget(choice);
        layout->addLayout(axesRow);
        layout->addWidget(rows);
        layout->addWidget(text);
        sides->addWidget(group);
    };
    build(QStringLiteral("First Graph File"), "Compare Scores 1st History",
          QStringLiteral("First Ordination Graph File"), GraphFile1stComboBox, Axes1stEdit, Rows1stLabel,
          GraphFile1stRichEdit);
    build(QStringLiteral("Second Graph File"), "Compare Scores 2nd History",
          QStringLiteral("Second Ordination Graph File"), GraphFile2ndComboBox, Axes2ndEdit, Rows2ndLabel,
          GraphFile2ndRichEdit);
    body()->addLayout(sides);
    for (int i = 0; i < 2; ++i) {
        Side s = side(i);
        LoadSide(i, *s.item);
        connect(s.choice, &FileChoice::selectionChanged, this,
                [this, i] { LoadSide(i, side(i).choice->Selected()); });
    }
}

TCompareScoresForm::Side TCompareScoresForm::side(int index) {
    OptionValues& ov = options_;
    return index == 0 ? Side{GraphFile1stComboBox, Axes1stEdit, Rows1stLabel, GraphFile1stRichEdit,
                             &ov.CompareScores1stFile}
                      : Side{GraphFile2ndComboBox, Axes2ndEdit, Rows2ndLabel, GraphFile2ndRichEdit,
                             &ov.CompareScores2ndFile};
}

void TCompareScoresForm::LoadSide(int index, const std::string& path) {
    Side s = side(index);
    if (path.empty())
        return;
    if (s.choice->Selected() != path)
        s.choice->Fill(path);
    s.choice->comboBox()->setToolTip(platform::fromFileText(path));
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
    axes_[index] = std::min(dims.axes, 3);
    *s.item = path;
    s.axes->setText(QString::number(axes_[index]));
    s.rows->setText(QStringLiteral("Rows = ") + QString::number(dims.points));
}

bool TCompareScoresForm::AxesAccepted(int index) {
    Side s = side(index);
    const int axes = s.axes->text().trimmed().toInt();
    if (axes >= 1 && axes <= axes_[index])
        return true;
    static const char* const phrases[] = {"Only 1 axis is present in ", "Choose 1 or 2 axes in ",
                                          "Choose 1, 2, or 3 axes in "};
    const int phrase = std::clamp(axes_[index], 1, 3) - 1;
    platform::ui().messageBox(platform::MsgKind::Error,
                              QString::fromLatin1(phrases[phrase]) +
                                  platform::fromFileText(ExtractFileName(s.choice->Selected())));
    return Refuse(s.axes);
}

bool TCompareScoresForm::ChecksPass() {
    if (!GraphFile1stComboBox->SelectionGiven())
        return Refuse(GraphFile1stComboBox->comboBox());
    if (!GraphFile2ndComboBox->SelectionGiven())
        return Refuse(GraphFile2ndComboBox->comboBox());
    const std::string first = GraphFile1stComboBox->Selected();
    const std::string second = GraphFile2ndComboBox->Selected();
    if (first == second) {
        platform::ui().messageBox(platform::MsgKind::Error,
                                  QStringLiteral("The two ordination graph files can not be the same."));
        return Refuse(GraphFile2ndComboBox->browseButton());
    }
    if (points_[0] != points_[1]) {
        platform::ui().messageBox(
            platform::MsgKind::Error,
            QStringLiteral("First ordination graph file\r") + platform::fromFileText(first) +
                QStringLiteral("\rwith ") + QString::number(points_[0]) +
                QStringLiteral(
                    " rows\rmust have the same number of rows as\rsecond ordination graph file \r") +
                platform::fromFileText(second) + QStringLiteral("\rwith ") + QString::number(points_[1]) +
                QStringLiteral(" rows"));
        return Refuse(GraphFile2ndComboBox->browseButton());
    }
    for (QLineEdit* e : {Axes1stEdit, Axes2ndEdit})
        if (e->text().trimmed().isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Entry is blank"));
            return Refuse(e);
        }
    OptionValues& ov = options_;
    if (!AxesAccepted(0))
        return false;
    ov.Axes1stFile = Axes1stEdit->text().trimmed().toInt();
    if (!AxesAccepted(1))
        return false;
    ov.Axes2ndFile = Axes2ndEdit->text().trimmed().toInt();
    ov.CompareScores1stFile = first;
    ov.CompareScores2ndFile = second;
    return true;
}
