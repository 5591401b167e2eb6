#include "graphs/common/TColorGroupForm.h"

#include "graphs/common/core/GroupCoding.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace graphs {

TColorGroupForm::TColorGroupForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Select Grouping Variable"));
    auto* outer = new QVBoxLayout(this);
    ColorCategoryListBox = new QListWidget(this);
    SymbolCodeCheckBox = new QCheckBox(QStringLiteral("Symbol code categories"), this);
    ColorCodeCheckBox = new QCheckBox(QStringLiteral("Color code categories"), this);
    outer->addWidget(ColorCategoryListBox);
    outer->addWidget(SymbolCodeCheckBox);
    outer->addWidget(ColorCodeCheckBox);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    auto* help = new QPushButton(QStringLiteral("&Help"), this);
    ok->setDefault(true);
    for (QPushButton* b : {ok, cancel, help})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { platform::ui().showHelp(helpTopic); });
    connect(ColorCategoryListBox, &QListWidget::itemDoubleClicked, this, &QDialog::accept);

    const GroupCodingState& g = groupCoding();
    if (g.groupVariableList) {
        for (const GroupVariable& v : *g.groupVariableList)
            ColorCategoryListBox->addItem(platform::fromFileText(v.name));
        if (g.groupVariableIndex >= 0 && g.groupVariableIndex < ColorCategoryListBox->count())
            ColorCategoryListBox->setCurrentRow(g.groupVariableIndex);
    }
}

void TColorGroupForm::done(int result) {
    if (result == QDialog::Accepted && ColorCategoryListBox->currentRow() >= 0)
        groupCoding().groupVariableIndex = ColorCategoryListBox->currentRow();
    QDialog::done(result);
}

} // namespace graphs
