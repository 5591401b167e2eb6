// The common frame of the analysis set-up dialogs: OK (also on Enter),
// Cancel (also on Escape and the close box), Help (also F1) with the
// dialog's help topic, and Defaults that fill the controls only. OK runs the dialog's
// checks in order; the first failure has shown its message and focused its
// control, and the dialog stays open. Only when all pass are the controls
// stored into the option values, as one block.
#pragma once

#include "help/core/HelpTopics.h"

#include <QDialog>
#include <QRect>

class QBoxLayout;
class QLineEdit;
class QPushButton;

class SetupDialog : public QDialog {
    Q_OBJECT
  public:
    enum class DefaultsKind { None, Single, Paged };

    SetupDialog(const QString& caption, help::Topic helpContext, DefaultsKind defaults,
                QWidget* parent = nullptr);

    void setHelpContext(help::Topic context) { helpContext_ = context; }
    help::Topic helpContext() const { return helpContext_; }

    QPushButton* okButton() const { return ok_; }
    QPushButton* defaultsButton() const { return defaults_; }
    QPushButton* allDefaultsButton() const { return allDefaults_; }

    void accept() override;

    // Tall dialogs on a low screen: when the screen's work area is lower
    // than the dialog, the dialog is put at the top of the work area with
    // its height, made wider by a vertical scroll bar's width, centred
    // across, and its controls scroll vertically. Call it once the controls
    // are in place. True when the dialog had to be fitted.
    bool FitToScreen();
    // The geometry FitToScreen gives a dialog of `size` in `workArea`, or an
    // empty rectangle when it fits as it is.
    static QRect FittedGeometry(const QSize& size, const QRect& workArea, int scrollBarWidth);

    // Key filters of entries: digits only, or the keys of a real number,
    // where '.' and ',' both type the decimal mark `decimal`.
    static void SetDigitFilter(QLineEdit* edit);
    static void SetRealFilter(QLineEdit* edit, char decimal);

  protected:
    // The place for the dialog's controls.
    QBoxLayout* body() const;
    virtual bool ChecksPass() { return true; }
    virtual void Store() {}
    // "&Defaults", or "&Page Defaults" in a paged dialog.
    virtual void LoadDefaults() {}
    // "&All Defaults" of a paged dialog.
    virtual void LoadAllDefaults() {}
    void showEvent(QShowEvent* event) override;
    // Focuses `widget` and returns false, for a failed check.
    static bool Refuse(QWidget* widget);
    // "Nothing selected.  Select one item in list." with OK and Cancel:
    // Cancel closes the dialog, OK focuses `list`. Returns false.
    bool RefuseNothingSelected(QWidget* list);

  private:
    // The controls' widget, with the body as its layout.
    QWidget* content_;
    QPushButton* ok_;
    QPushButton* defaults_ = nullptr;
    QPushButton* allDefaults_ = nullptr;
    help::Topic helpContext_;
    // The frame rectangle FitToScreen chose; null when the dialog fits.
    QRect fittedFrame_;
};
