/*
 * Asks the user to confirm shuffling with one line of text; it holds no options and stores
 * nothing.
 */
#include "modify/TShuffleForm.h"
#include "help/core/HelpTopics.h"

#include <QBoxLayout>
#include <QLabel>

TShuffleForm::TShuffleForm(QWidget* parent)
    : SetupDialog(QStringLiteral("Shuffle Data"), help::ShuffleData, DefaultsKind::None, parent) {
    body()->addWidget(new QLabel(QStringLiteral("Shuffle (randomize) data within columns."), this));
}
