// The Help menu: the help topics, the maker's web pages opened in the
// browser, the technical-support and about windows. A help request always
// answers: the page, or the message that the help pages are not installed.
#pragma once

#include <QString>

class TMainForm;

class HelpCommands {
  public:
    explicit HelpCommands(TMainForm& main) : main_(main) {}

    // The web pages of the Help menu and of the support windows.
    static QString DiscussionGroupUrl();
    static QString WorkshopTrainingUrl();
    static QString BookUrl();
    static QString WebsiteUrl();
    static QString SupportAddress();

    void ContentsClick();
    void FrequentlyAskedQuestionsClick();
    void WhatsNewClick();
    void DiscussionGroupClick();
    void WorkshopTrainingClick();
    void StepByStepBookClick();
    void TavrelWebsiteClick();
    void TechnicalSupportClick();
    void AboutClick();

  private:
    void openLink(const QString& url);
    TMainForm& main_;
};
