// "Boxplot Statistics": a text window the box plot keeps and fills.
#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace graphs {

class TViewForm : public QDialog {
    Q_OBJECT
  public:
    explicit TViewForm(QWidget* parent = nullptr);
    // Shows `text` in place of what was shown.
    void setText(const QString& text);

  private:
    QPlainTextEdit* memo_;
};

} // namespace graphs
