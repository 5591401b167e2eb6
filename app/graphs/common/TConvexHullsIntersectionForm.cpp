#include "graphs/common/TConvexHullsIntersectionForm.h"

#include "matrix/SlotGuards.h"
#include "base/core/FileUtils.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QVBoxLayout>

namespace graphs {

namespace {
QString text(const std::string& s) {
    return platform::fromFileText(s);
}
} // namespace

TConvexHullsIntersectionForm::TConvexHullsIntersectionForm(HullMembershipTable table,
                                                           HullMembershipNames names,
                                                           tavrel::app::AppFolders& folders, QWidget* parent)
    : QDialog(parent), table_(std::move(table)), names_(std::move(names)), folders_(folders) {
    setWindowTitle(QStringLiteral("Convex Hulls Intersection"));
    auto* outer = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    outer->addLayout(side);
    side->addWidget(new QLabel(QStringLiteral("Select groups for\nintersection"), this));
    RowNameListBox = new QListWidget(this);
    RowNameListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    for (std::size_t g = 0; g < table_.groups.size(); ++g) {
        auto* item = new QListWidgetItem(
            g < names_.groupNames.size() ? text(names_.groupNames[g]) : QString(), RowNameListBox);
        item->setData(Qt::UserRole, table_.groups[g]);
    }
    side->addWidget(new QLabel(QStringLiteral("Groups"), this));
    side->addWidget(RowNameListBox);
    SelectAllBtn = new QPushButton(QStringLiteral("Select All"), this);
    UnSelectAllBtn = new QPushButton(QStringLiteral("Unselect All"), this);
    side->addWidget(SelectAllBtn);
    side->addWidget(UnSelectAllBtn);
    CountLabel = new QLabel(QStringLiteral("Independent convex hulls"), this);
    side->addWidget(CountLabel);
    PolygonGroupBox = new QGroupBox(QStringLiteral("Polygon Intersections"), this);
    auto* box = new QVBoxLayout(PolygonGroupBox);
    box->addWidget(new QLabel(QStringLiteral("Membership name"), PolygonGroupBox));
    MembershipEdit = new QLineEdit(QStringLiteral("Intersect"), PolygonGroupBox);
    MembershipEdit->setMaxLength(12);
    box->addWidget(MembershipEdit);
    box->addWidget(new QLabel(QStringLiteral("(Spreadsheet Cell B4)"), PolygonGroupBox));
    side->addWidget(PolygonGroupBox);
    CSVButton = new QPushButton(QStringLiteral("Save as CSV"), this);
    CSVButton->setToolTip(QStringLiteral("If nothing selected, then all rows saved."));
    side->addWidget(CSVButton);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    side->addWidget(done);
    side->addWidget(help);

    IntersectionStringGrid = new QTableWidget(static_cast<int>(table_.in.size()),
                                              static_cast<int>(table_.groups.size()) + 2, this);
    QStringList header{text(names_.rowEntity), text(names_.groupVariable)};
    for (const std::string& g : names_.groupNames)
        header << text(g);
    IntersectionStringGrid->setHorizontalHeaderLabels(header);
    IntersectionStringGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t r = 0; r < table_.in.size(); ++r) {
        const int row = static_cast<int>(r);
        IntersectionStringGrid->setItem(
            row, 0, new QTableWidgetItem(r < names_.rowNames.size() ? text(names_.rowNames[r]) : QString()));
        IntersectionStringGrid->setItem(row, 1,
                                        new QTableWidgetItem(r < names_.rowGroupNames.size()
                                                                 ? text(names_.rowGroupNames[r])
                                                                 : QString()));
        for (std::size_t g = 0; g < table_.groups.size(); ++g) {
            auto* cell = new QTableWidgetItem(table_.in[r][g] ? QStringLiteral("1") : QStringLiteral("0"));
            cell->setBackground(table_.in[r][g] ? QColor(187, 254, 187) : QColor(254, 187, 187));
            IntersectionStringGrid->setItem(row, static_cast<int>(g) + 2, cell);
        }
    }
    IntersectionStringGrid->resizeColumnsToContents();
    outer->addWidget(IntersectionStringGrid, 1);

    connect(RowNameListBox, &QListWidget::itemSelectionChanged, this,
            &TConvexHullsIntersectionForm::RowNameListBoxClick);
    connect(SelectAllBtn, &QPushButton::clicked, this, [this] { RowNameListBox->selectAll(); });
    connect(UnSelectAllBtn, &QPushButton::clicked, this, [this] { RowNameListBox->clearSelection(); });
    connect(CSVButton, &QPushButton::clicked, this, &TConvexHullsIntersectionForm::CSVButtonClick);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, help, [this] { return helpTopic; });
    RowNameListBoxClick();
}

std::vector<int> TConvexHullsIntersectionForm::selected() const {
    std::vector<int> s;
    for (int i = 0; i < RowNameListBox->count(); ++i)
        if (RowNameListBox->item(i)->isSelected())
            s.push_back(i);
    return s;
}

void TConvexHullsIntersectionForm::RowNameListBoxClick() {
    const std::vector<int> chosen = selected();
    inside_ = hullIntersection(table_, chosen);
    int count = 0;
    for (std::size_t r = 0; r < inside_.size(); ++r) {
        count += inside_[r];
        if (QTableWidgetItem* name = IntersectionStringGrid->item(static_cast<int>(r), 0)) {
            name->setBackground(inside_[r] ? palette().highlight() : palette().base());
            name->setForeground(inside_[r] ? QBrush(Qt::white) : palette().text());
        }
    }
    if (chosen.empty()) {
        CountLabel->setText(QStringLiteral("Independent convex hulls"));
        PolygonGroupBox->setEnabled(false);
        CSVButton->setEnabled(true);
    } else if (count > 0) {
        CountLabel->setText(QString::number(count) +
                            QStringLiteral(" rows within intersecting convex hulls"));
        PolygonGroupBox->setEnabled(true);
        CSVButton->setEnabled(true);
    } else {
        CountLabel->setText(QStringLiteral("No intersections"));
        PolygonGroupBox->setEnabled(false);
        CSVButton->setEnabled(false);
    }
}

void TConvexHullsIntersectionForm::CSVButtonClick() {
    QString path;
    for (;;) {
        path = platform::ui().saveFileName(QStringLiteral("Convex Hulls Intersections"),
                                           QString::fromStdString(tavrel::app::GetDefaultFolder(folders_)) +
                                               QStringLiteral("/") + text(names_.groupVariable) +
                                               QStringLiteral(" Intersections.csv"),
                                           QStringLiteral("Comma-delimited (*.csv)|*.csv"));
        if (path.isEmpty())
            return;
        const int answer = tavrel::app::CheckReservedFileName(path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        break;
    }
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    tavrel::app::SetLastFolder(folders_, path.toStdString());
    SaveAsCSV(path);
}

bool TConvexHullsIntersectionForm::SaveAsCSV(const QString& fileName) {
    std::string content;
    if (!selected().empty()) {
        const QString name = MembershipEdit->text().trimmed();
        if (name.isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please enter a membership variable name."), QString(),
                                      platform::Ok);
            MembershipEdit->setFocus();
            return false;
        }
        content = membershipMatrixCsv(inside_, names_, platform::toFileText(name));
    } else {
        content = membershipTableCsv(table_, names_);
    }
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()) ||
        !file.commit()) {
        // A file that cannot be written is said so, not skipped in silence.
        platform::ui().messageBox(platform::MsgKind::Error, QStringLiteral("Could not write ") + fileName,
                                  QString(), platform::Ok);
        return false;
    }
    return true;
}

} // namespace graphs
