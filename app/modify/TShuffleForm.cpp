#include "modify/TShuffleForm.h"

#include <QBoxLayout>
#include <QLabel>

TShuffleForm::TShuffleForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Shuffle Data"), 3011, DefaultsKind::None, parent) {
    body()->addWidget(new QLabel(QStringLiteral("Shuffle (randomize) data within columns."), this));
}
