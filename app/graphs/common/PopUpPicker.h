// What the pop-up pickers of the preferences and order dialogs have in
// common: Enter, a mouse release or leaving the picker takes the current
// pick; Escape closes it without a choice, and the cancel lasts until the
// key comes up, so that the focus change of the hide does not store the
// pick and the Escape does not close the dialog as well.
#pragma once

#include <QKeyEvent>
#include <functional>

namespace graphs {

template <class Base> class PopUpPicker : public Base {
  public:
    using Base::Base;

    // Called with the chosen value when a pick is taken.
    std::function<void(int value)> onPicked;

  protected:
    // The value a pick takes now; negative when there is nothing to take.
    virtual int pickedValue() const = 0;

    // Called by popUp before the picker shows: a new pick is not cancelled.
    void startPick() { cancelled_ = false; }

    void take() {
        if (!this->isVisible())
            return;
        this->hide();
        if (cancelled_ || !onPicked)
            return;
        if (const int value = pickedValue(); value >= 0)
            onPicked(value);
    }

    // The keys other than Escape, Enter and Return.
    virtual void otherKeyPressEvent(QKeyEvent* e) { Base::keyPressEvent(e); }

    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Escape:
            cancelled_ = true;
            this->hide();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            take();
            return;
        default:
            otherKeyPressEvent(e);
        }
    }

    void keyReleaseEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape)
            cancelled_ = false;
        Base::keyReleaseEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override {
        Base::mouseReleaseEvent(e);
        take();
    }

    void focusOutEvent(QFocusEvent* e) override {
        Base::focusOutEvent(e);
        take();
    }

  private:
    bool cancelled_ = false;
};

} // namespace graphs
