#include "main/TMainForm.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MainForm, StartsAndClosesCleanly) {
    TMainForm form;
    form.show();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Tavrel 7.04")));
    QTimer::singleShot(0, &form, &QWidget::close);
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(form.isVisible());
}
