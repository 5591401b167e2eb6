/*
 * Shows which rows lie inside which group hulls, and finds the rows inside every hull the user
 * selects. Each change of the selection recomputes inside_, marks the rows in the grid and sets
 * which controls are usable. Saving depends on the same selection: with groups chosen it writes a
 * membership matrix built from inside_, otherwise the whole table. The table and names are taken
 * over at construction and not changed afterwards, so the grid is filled once.
 */
#include "graphs/common/TConvexHullsIntersectionForm.h"
#include "base/FileChecks.h"

#include "base/DialogControls.h"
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

// Each row of the table must have an entry for every group, as the cells are read without a check.
// The name lists may be shorter; missing names appear as blanks. The folders object is held by
// reference and must outlive the dialog.
TConvexHullsIntersectionForm::TConvexHullsIntersectionForm(HullMembershipTable table,
                                                           HullMembershipNames names,
                                                           tavrel::app::AppFolders& folders, QWidget* parent)
    : QDialog(parent), table_(std::move(table)), names_(std::move(names)), folders_(folders) {
    setWindowTitle(QStringLiteral("Convex Hulls Intersection"));
    auto* outer = new QHBoxLayout(this);
    auto* side = new QVBoxLayout;
    outer->addLayout(side);
    side->addWidget(new QLabel(QStringLiteral("Select groups for\nintersection"), this));
    groups_ = NewControl<QListWidget>(this, "RowNameListBox");
    groups_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (std::size_t g = 0; g < table_.groups.size(); ++g) {
        // Items are added in table order, so an item's position is also its group's column in the
        // table. Sorting this list would break selected(), which returns positions.
        auto* item = new QListWidgetItem(
            g < names_.groupNames.size() ? text(names_.groupNames[g]) : QString(), groups_);
        item->setData(Qt::UserRole, table_.groups[g]);
    }
    side->addWidget(new QLabel(QStringLiteral("Groups"), this));
    side->addWidget(groups_);
    auto* selectAll = NewControl<QPushButton>(this, "SelectAllBtn", QStringLiteral("Select All"));
    auto* unselectAll = NewControl<QPushButton>(this, "UnSelectAllBtn", QStringLiteral("Unselect All"));
    side->addWidget(selectAll);
    side->addWidget(unselectAll);
    auto* count = NewControl<QLabel>(this, "CountLabel", QStringLiteral("Independent convex hulls"));
    side->addWidget(count);
    auto* polygons = NewControl<QGroupBox>(this, "PolygonGroupBox", QStringLiteral("Polygon Intersections"));
    auto* box = new QVBoxLayout(polygons);
    box->addWidget(new QLabel(QStringLiteral("Membership name"), polygons));
    membership_ = NewControl<QLineEdit>(polygons, "MembershipEdit", QStringLiteral("Intersect"));
    membership_->setMaxLength(12);
    box->addWidget(membership_);
    box->addWidget(new QLabel(QStringLiteral("(Spreadsheet Cell B4)"), polygons));
    side->addWidget(polygons);
    auto* csv = NewControl<QPushButton>(this, "CSVButton", QStringLiteral("Save as CSV"));
    csv->setToolTip(QStringLiteral("If nothing selected, then all rows saved."));
    side->addWidget(csv);
    auto* done = new QPushButton(QStringLiteral("Done"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    side->addWidget(done);
    side->addWidget(help);

    // Two leading columns hold the row's name and its own group, so group g stands in column g +
    // 2. Three groups make five columns, with the first group in column 2.
    auto* grid = NewControl<QTableWidget>(this, "IntersectionStringGrid", static_cast<int>(table_.in.size()),
                                          static_cast<int>(table_.groups.size()) + 2);
    QStringList header{text(names_.rowEntity), text(names_.groupVariable)};
    for (const std::string& g : names_.groupNames)
        header << text(g);
    grid->setHorizontalHeaderLabels(header);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (std::size_t r = 0; r < table_.in.size(); ++r) {
        const int row = static_cast<int>(r);
        grid->setItem(
            row, 0, new QTableWidgetItem(r < names_.rowNames.size() ? text(names_.rowNames[r]) : QString()));
        grid->setItem(row, 1,
                      new QTableWidgetItem(r < names_.rowGroupNames.size() ? text(names_.rowGroupNames[r])
                                                                           : QString()));
        for (std::size_t g = 0; g < table_.groups.size(); ++g) {
            auto* cell = new QTableWidgetItem(table_.in[r][g] ? QStringLiteral("1") : QStringLiteral("0"));
            cell->setBackground(table_.in[r][g] ? QColor(187, 254, 187) : QColor(254, 187, 187));
            grid->setItem(row, static_cast<int>(g) + 2, cell);
        }
    }
    grid->resizeColumnsToContents();
    outer->addWidget(grid, 1);

    // The rows inside every chosen hull are marked, counted and may be saved.
    auto groupsChosen = [=, this] {
        const std::vector<int> chosen = selected();
        // Kept as a member because SaveAsCSV writes this result. It has to follow every change of
        // selection, or the file would not match the marked rows.
        inside_ = hullIntersection(table_, chosen);
        int inside = 0;
        for (std::size_t r = 0; r < inside_.size(); ++r) {
            // Adding the flags gives the number of rows inside, which relies on an inside row
            // being held as 1.
            inside += inside_[r];
            if (QTableWidgetItem* name = grid->item(static_cast<int>(r), 0)) {
                name->setBackground(inside_[r] ? palette().highlight() : palette().base());
                name->setForeground(inside_[r] ? QBrush(Qt::white) : palette().text());
            }
        }
        // With no group chosen the full table can be saved and no membership name is needed. With
        // groups chosen but no row inside all of them there is nothing to save, so the button is
        // disabled.
        if (chosen.empty()) {
            count->setText(QStringLiteral("Independent convex hulls"));
            polygons->setEnabled(false);
            csv->setEnabled(true);
        } else if (inside > 0) {
            count->setText(QString::number(inside) +
                           QStringLiteral(" rows within intersecting convex hulls"));
            polygons->setEnabled(true);
            csv->setEnabled(true);
        } else {
            count->setText(QStringLiteral("No intersections"));
            polygons->setEnabled(false);
            csv->setEnabled(false);
        }
    };
    // Select All and Unselect All need no handling of their own, since both change the selection
    // and so raise this signal.
    connect(groups_, &QListWidget::itemSelectionChanged, this, groupsChosen);
    connect(selectAll, &QPushButton::clicked, groups_, &QListWidget::selectAll);
    connect(unselectAll, &QPushButton::clicked, groups_, &QListWidget::clearSelection);
    connect(csv, &QPushButton::clicked, this, &TConvexHullsIntersectionForm::CSVButtonClick);
    connect(done, &QPushButton::clicked, this, &QDialog::accept);
    help::connectHelp(*this, help, [this] { return helpTopic_; });
    // Run once by hand, as no signal has been sent yet, to give inside_, the label and the buttons
    // their starting state.
    groupsChosen();
}

// Returns positions in the list counted from 0, in ascending order, not the group numbers stored
// with the items. Choosing the first and third groups gives 0 and 2.
std::vector<int> TConvexHullsIntersectionForm::selected() const {
    std::vector<int> s;
    for (int i = 0; i < groups_->count(); ++i)
        if (groups_->item(i)->isSelected())
            s.push_back(i);
    return s;
}

// Asks for a file name until one is settled or the user gives up, then hands it to SaveAsCSV,
// which reports its own failures.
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
        // An answer of 6 asks for another name and 2 ends without saving; other answers accept the
        // path.
        const int answer = tavrel::app::CheckReservedFileName(path);
        if (answer == 6)
            continue;
        if (answer == 2)
            return;
        break;
    }
    // The extension is added just where there is none: "Sites" becomes "Sites.csv", while
    // "Sites.txt" is kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    tavrel::app::SetLastFolder(folders_, path.toStdString());
    SaveAsCSV(path);
}

// Returns true once the file is completely written. A blank membership name or a failed write
// shows a message and returns false, leaving the dialog open for another try.
bool TConvexHullsIntersectionForm::SaveAsCSV(const QString& fileName) {
    std::string content;
    if (!selected().empty()) {
        // Spaces at the ends are dropped, so a name made of spaces alone is refused like an empty
        // one.
        const QString name = membership_->text().trimmed();
        if (name.isEmpty()) {
            platform::ui().messageBox(platform::MsgKind::Error,
                                      QStringLiteral("Please enter a membership variable name."), QString(),
                                      platform::Ok);
            membership_->setFocus();
            return false;
        }
        // inside_ belongs to the current selection because the selection handler has already run.
        content = membershipMatrixCsv(inside_, names_, platform::toFileText(name));
    } else {
        content = membershipTableCsv(table_, names_);
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failure
    // part-way leaves an existing file as it was. A short write counts as a failure, and commit is
    // reached only after a full one.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(content.data(), static_cast<qint64>(content.size())) !=
            static_cast<qint64>(content.size()) ||
        !file.commit()) {
        // A file that cannot be written is said so, not skipped in silence.
        platform::ui().messageBox(platform::MsgKind::Error,
                                  tavrel::app::CouldNotWriteText(fileName, file.errorString()), QString(),
                                  platform::Ok);
        return false;
    }
    return true;
}

} // namespace graphs
