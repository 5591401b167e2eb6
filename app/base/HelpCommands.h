// The Help menu: the help topics, the maker's web pages opened in the
// browser, the technical-support, internet-support and about windows. A help
// request always answers: the page, or the message that the help pages are
// not installed. The graph windows' Help menus run the same commands, with
// their own window as the parent of the windows shown.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

class HelpCommands {
  public:
    explicit HelpCommands(QWidget& parent) : parent_(parent) {}

    // The web pages of the Help menu and of the support windows.
    static QString DiscussionGroupUrl();
    static QString WorkshopTrainingUrl();
    static QString BookUrl();
    static QString WebsiteUrl();
    static QString SupportAddress();
    static QString FixesUrl();
    // The libraries the program is built with, each with its licence, as
    // the About window lists them.
    static QStringList LibraryLicences();

    void ContentsClick();
    void FrequentlyAskedQuestionsClick();
    void WhatsNewClick();
    void DiscussionGroupClick();
    void WorkshopTrainingClick();
    void StepByStepBookClick();
    void TavrelWebsiteClick();
    void TechnicalSupportClick();
    void InternetSupportClick();
    void AboutClick();

  private:
    void openLink(const QString& url);
    QWidget& parent_;
};
