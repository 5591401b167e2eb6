// Looks a graph window over as a user would: every menu item and every
// tool-bar button runs a command of the window that is built (none answers
// "This command is not available in this version."), the Help menu opens
// its pages, Save Graph As writes a picture and Print Preview shows the
// drawing. Shared by the tests that reach each window from the main window.
#pragma once

#include "graphs/common/GraphWindow.h"
#include "base/DialogControls.h"
#include "graphs/common/TPrintPreviewForm.h"

#include "FakeUi.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace graphtest {

// The items of a menu and of its submenus, separators left out.
inline void collectMenuItems(const QMenu& menu, QList<QAction*>& items) {
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            continue;
        if (a->menu())
            collectMenuItems(*a->menu(), items);
        else
            items << a;
    }
}

// Every menu item is a command of the window's table that has a handler
// (a menu's own entries, such as the grouping variables listed in a Groups
// menu, carry the property "listEntry" or "groupVariable"); every tool-bar button that runs a
// command names one with a handler. A window with a tool bar has some.
inline void expectEveryCommandBuilt(const graphs::GraphWindow& w, const char* window, bool toolBar = true) {
    const auto* bar = w.findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr) << window;
    QList<QAction*> items;
    for (QAction* top : bar->actions())
        if (top->menu())
            collectMenuItems(*top->menu(), items);
    EXPECT_GT(items.size(), 10) << window;
    for (QAction* a : items) {
        if (a->property("listEntry").isValid() || a->property("groupVariable").isValid())
            continue;
        const tavrel::app::Command* c = w.CommandTable().find(a->objectName());
        EXPECT_NE(c, nullptr) << window << ": " << a->text().toStdString();
        if (c) {
            EXPECT_TRUE(static_cast<bool>(c->handler)) << window << ": " << a->text().toStdString();
        }
    }
    int buttons = 0;
    for (QObject* o : w.findChildren<QObject*>()) {
        const QVariant name = o->property("command");
        if (!name.isValid())
            continue;
        ++buttons;
        const tavrel::app::Command* c = w.CommandTable().find(name.toString());
        EXPECT_NE(c, nullptr) << window << ": " << name.toString().toStdString();
        if (c) {
            EXPECT_TRUE(static_cast<bool>(c->handler)) << window << ": " << name.toString().toStdString();
        }
    }
    for (const QToolButton* b : w.CommandButtons())
        EXPECT_TRUE(b->property("command").isValid()) << window;
    EXPECT_EQ(buttons > 0, toolBar) << window;
}

// Help > Contents and Help > Frequently Asked Questions ask the help window
// for their pages; Technical Support, Internet Support and About show their
// windows (the caller's modal answer closes them). None is "not available".
inline void expectHelpMenuWorks(graphs::GraphWindow& w, testsupport::FakeUi& ui, const QUrl& contents,
                                const QUrl& faq, const char* window) {
    const auto messagesBefore = ui.messages.size();
    ui.helpPages.clear();
    for (const char* name :
         {"HelpContents", "HelpFaq", "HelpTechnicalSupport", "HelpInternetSupport", "HelpAbout"}) {
        QAction* a = w.action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << window << ": " << name;
        w.RefreshCommands();
        EXPECT_TRUE(a->isEnabled()) << window << ": " << name;
        a->trigger();
    }
    EXPECT_EQ(ui.helpPages.value(0), contents) << window;
    EXPECT_EQ(ui.helpPages.value(1), faq) << window;
    for (auto i = messagesBefore; i < ui.messages.size(); ++i)
        EXPECT_NE(ui.messages[i].text, CommandActions::notAvailableText()) << window;
}

// Lets the events of a command run out, windows closed late included.
inline void settleEvents() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Every menu item of a graph window, then every tool-bar button whose
// command no menu item runs, each as a click would; the dialogs they
// open go to the test's modal answer. Closing the window is left out.
inline int runEveryCommand(graphs::GraphWindow& w) {
    const auto* bar = w.findChild<QMenuBar*>();
    if (!bar)
        return 0;
    QList<QAction*> items;
    for (QAction* top : bar->actions())
        if (top->menu())
            graphtest::collectMenuItems(*top->menu(), items);
    QSet<QString> inMenus;
    for (QAction* a : items)
        inMenus.insert(a->objectName());
    // The tool bars' own: actions and buttons that name a command.
    QList<QObject*> buttons;
    for (QObject* o : w.findChildren<QObject*>()) {
        const QString command = o->property("command").toString();
        if (!command.isEmpty() && !inMenus.contains(command) &&
            (qobject_cast<QAction*>(o) || qobject_cast<QAbstractButton*>(o))) {
            inMenus.insert(command);
            buttons << o;
        }
    }
    int run = 0;
    const auto closes = [](const QString& name) {
        return name.contains(QStringLiteral("Close")) || name.contains(QStringLiteral("Exit"));
    };
    for (QAction* a : items) {
        if (closes(a->objectName()))
            continue;
        if (!w.isVisible())
            w.show();
        w.RefreshCommands();
        if (!a->isEnabled() || !a->isVisible())
            continue;
        a->trigger();
        settleEvents();
        ++run;
    }
    for (QObject* o : buttons) {
        if (closes(o->property("command").toString()))
            continue;
        if (!w.isVisible())
            w.show();
        w.RefreshCommands();
        if (auto* a = qobject_cast<QAction*>(o); a && a->isEnabled())
            a->trigger();
        else if (auto* b = qobject_cast<QAbstractButton*>(o); b && b->isEnabled())
            b->click();
        else
            continue;
        settleEvents();
        ++run;
    }
    return run;
}

// File > Save Graph As, answered with a PNG name: the picture is written
// and is the size of the graph or larger.
inline void expectSaveGraphSaves(graphs::GraphWindow& w, testsupport::FakeUi& ui,
                                 const std::filesystem::path& png, const char* window) {
    ui.fileAnswers.push_back(QString::fromStdString(png.string()));
    QAction* save = w.action(QStringLiteral("SaveGraphAs"));
    ASSERT_NE(save, nullptr) << window;
    w.RefreshCommands();
    ASSERT_TRUE(save->isEnabled()) << window;
    save->trigger();
    QImage picture;
    ASSERT_TRUE(picture.load(QString::fromStdString(png.string()))) << window;
    const QSize graph = w.Output().Source().size();
    EXPECT_GE(picture.width(), graph.width()) << window;
    EXPECT_GE(picture.height(), graph.height()) << window;
}

// File > Print Preview (a printer present): the preview's paper shows ink
// where the graph lands.
inline void expectPreviewShowsPicture(graphs::GraphWindow& w, const char* window) {
    bool previewed = false;
    int ink = 0;
    QTimer::singleShot(0, [&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<graphs::TPrintPreviewForm*>(top);
            if (!preview || !preview->isVisible())
                continue;
            previewed = true;
            const QImage paper = ControlOf<QWidget>(*preview, "PaintBox")->grab().toImage();
            const QRect area = preview->GraphArea().toRect().intersected(paper.rect());
            const QRgb white = qRgb(255, 255, 255);
            for (int y = area.top(); y <= area.bottom(); y += 2)
                for (int x = area.left(); x <= area.right(); x += 2)
                    ink += (paper.pixel(x, y) & 0xffffff) != (white & 0xffffff);
            preview->reject();
        }
    });
    QAction* preview = w.action(QStringLiteral("PrintPreview"));
    ASSERT_NE(preview, nullptr) << window;
    w.RefreshCommands();
    ASSERT_TRUE(preview->isEnabled()) << window;
    preview->trigger();
    EXPECT_TRUE(previewed) << window;
    EXPECT_GT(ink, 0) << window;
}

} // namespace graphtest
