// A circular dial: the user turns it by dragging the pointer about the
// centre or with the keys, and it reports an integer Position between Min
// and Max, one degree a unit. The lowest value points straight down and
// values grow clockwise.
#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>

class QLabel;

namespace graphs {

class TKnob : public QWidget {
  public:
    explicit TKnob(QWidget* parent = nullptr);

    int Position() const { return position_; }
    int Min() const { return min_; }
    int Max() const { return max_; }
    int PageSize = 10;
    int PointerAngle() const { return pointerAngle_; }
    bool SpringLoaded() const { return springLoaded_; }
    QColor LineColor() const { return lineColor_; }
    QString Caption() const { return caption_; }
    bool Dragging() const { return dragging_; }

    // Every setter goes through Update, which clamps and fires OnChange,
    // also when the value did not change.
    void SetPosition(int value) { Update(value, min_, max_); }
    void SetMin(int value) { Update(position_, value, max_); }
    void SetMax(int value) { Update(position_, min_, value); }
    void SetSpringLoaded(bool value);
    void SetLineColor(const QColor& colour);
    void SetCaption(const QString& caption);
    // The label showing the value (not owned; forgotten when destroyed).
    void SetPositionLabel(QLabel* label);

    std::function<void(TKnob&)> OnChange;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void Update(int value, int min, int max);
    void ShowInLabel(int value);
    int PositionAt(QPoint at) const;

    int min_ = 0, max_ = 127, position_ = 0;
    float degreesPerUnit_ = 1.0f;
    int pointerAngle_ = 270;
    int mouseAngle_ = 270;
    int side_ = 40;
    bool dragging_ = false;
    bool springLoaded_ = false;
    QColor lineColor_;
    QString caption_;
    QLabel* label_ = nullptr;
    QMetaObject::Connection labelGone_;
};

} // namespace graphs
