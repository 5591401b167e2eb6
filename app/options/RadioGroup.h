// A titled group of radio buttons whose checked index is the held value of
// a choice option (0-based).
#pragma once

#include <QGroupBox>
#include <QStringList>

class QAbstractButton;
class QButtonGroup;

class RadioGroup : public QGroupBox {
    Q_OBJECT
  public:
    RadioGroup(const QString& title, const QStringList& items, QWidget* parent = nullptr);

    int index() const;
    // Out-of-range values check nothing.
    void setIndex(int index);
    int count() const;
    // One button, to enable or disable it alone; nullptr out of range.
    QAbstractButton* button(int index) const;

  signals:
    void indexChanged(int index);

  private:
    QButtonGroup* buttons_;
};
