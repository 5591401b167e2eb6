// A short note at an entry box, such as why a key typed into it was
// refused. It sits where it covers none of the other controls of the box's
// window and lets every click through, so that the next box the user
// clicks takes the click and the keys typed after it. It goes when its
// time is up, when the box loses the focus or its window moves or closes,
// and at the next mouse press anywhere.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QTimer>

class BoxTip : public QLabel {
  public:
    // Shows `text` at `box`, in place of any note shown before.
    static void showAt(QWidget* box, const QString& text);
    // The note that shows (empty when none) and where (global coordinates).
    static QString shownText();
    static QRect shownGeometry();
    static void hideTip();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    BoxTip(QWidget* box, const QString& text);
    static QPointer<BoxTip>& current();

    QPointer<QWidget> box_;
    QTimer timer_;
};
