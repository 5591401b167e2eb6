#include "modify/TShuffleForm.h"

#include <QBoxLayout>
#include <QLabel>
#include "help/core/HelpTopics.h"

TShuffleForm::TShuffleForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Shuffle Data"), help::ShuffleData, DefaultsKind::None, parent) {
    body()->addWidget(new QLabel(QStringLiteral("Shuffle (randomize) data within columns."), this));
}
