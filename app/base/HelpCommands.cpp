/*
 * Answers the Help menu: shows help topics, opens web pages in the browser and builds three modal
 * windows. The static address functions serve both the menu commands and the windows, so an
 * address is changed in one place; links, the mail link included, go out through openLink. Each
 * window is a QDialog on the stack with parent_ as its parent; its widgets belong to it through
 * Qt's parent chain and go with it when the command ends.
 */
#include "base/HelpCommands.h"

#include "base/ModalDialogs.h"
#include "tavrel/ProgramVersion.h"
#include "base/core/MakerWebSite.h"
#include "platform/HelpViewer.h"
#include "platform/Ui.h"
#include "help/HelpService.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

using platform::MsgKind;

namespace {

// Base and page are joined as they stand: no slash is added between them.
QString site(const char* page) {
    return QLatin1String(tavrel::app::MakerWebSite) + QLatin1String(page);
}

// Goes through ModalDialogs rather than exec(), so that a runner set there also answers these
// windows. The callers here do not use the result code.
int runModal(QDialog& dialog) {
    return ModalDialogs::Exec(dialog);
}

} // namespace

QString HelpCommands::DiscussionGroupUrl() {
    return site("discussion.htm");
}
QString HelpCommands::WorkshopTrainingUrl() {
    return site("workshops.htm");
}
QString HelpCommands::BookUrl() {
    return site("book.htm");
}
QString HelpCommands::WebsiteUrl() {
    return QLatin1String(tavrel::app::MakerWebSite);
}
QString HelpCommands::FixesUrl() {
    return site(tavrel::app::UpdatePage);
}
QString HelpCommands::SupportAddress() {
    return QStringLiteral("support@tavrel.org");
}

void HelpCommands::ContentsClick() {
    help::HelpService::show(help::Contents);
}
void HelpCommands::FrequentlyAskedQuestionsClick() {
    help::HelpService::show(help::FrequentlyAskedQuestions);
}
void HelpCommands::WhatsNewClick() {
    help::HelpService::show(help::WhatsNew);
}

// Takes text and parses it into a QUrl, so a caller that holds a QUrl, as the mail button does,
// turns it into text first.
void HelpCommands::openLink(const QString& url) {
    platform::openWebAddress(QUrl(url));
}

void HelpCommands::DiscussionGroupClick() {
    openLink(DiscussionGroupUrl());
}
void HelpCommands::WorkshopTrainingClick() {
    openLink(WorkshopTrainingUrl());
}
void HelpCommands::StepByStepBookClick() {
    openLink(BookUrl());
}
void HelpCommands::TavrelWebsiteClick() {
    openLink(WebsiteUrl());
}

// The order of the addWidget calls is the order on the screen, from top to bottom: text, version,
// Mail, Email, Fax, buttons. A new group has to be added at the point where it should be seen.
void HelpCommands::TechnicalSupportClick() {
    QDialog form(&parent_);
    form.setWindowTitle(QStringLiteral("Technical Help"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Assistance in implementation is available in the\n"
                                                "form of written response to user's questions.\n"
                                                "Our software support pertains only to the\n"
                                                "programs obtained directly from us.\n"
                                                "Please include your Tavrel version\n"
                                                "in your question.\n"
                                                "Click on link below."),
                                 &form));
    auto* version = new QLabel(QString::fromLatin1(tavrel::ProgramVersion), &form);
    // The object name lets the label be found from outside, as with findChild;
    // InternetSupportClick gives its own version label the same name.
    version->setObjectName(QStringLiteral("VerLabel"));
    layout->addWidget(version);
    // The postal and fax groups point to the web site, which keeps the
    // maker's current details.
    const auto contactGroup = [&form, layout](const char* title, const char* text) {
        // The group is parented to the form and the label to the group, so neither needs a delete.
        // Both strings are read as Latin-1, so they must keep to that character set.
        auto* group = new QGroupBox(QLatin1String(title), &form);
        auto* groupLayout = new QVBoxLayout(group);
        groupLayout->addWidget(new QLabel(QLatin1String(text), group));
        layout->addWidget(group);
    };
    contactGroup("Mail", "Tavrel support\nPostal address: see the web site");
    auto* email = new QGroupBox(QStringLiteral("Email (preferred and fastest response)"), &form);
    auto* emailLayout = new QVBoxLayout(email);
    auto* address = new QPushButton(SupportAddress(), email);
    address->setFlat(true);
    address->setObjectName(QStringLiteral("EmailButton"));
    emailLayout->addWidget(address);
    layout->addWidget(email);
    QObject::connect(address, &QPushButton::clicked, &form, [this] {
        // The query fills in the subject and the program version, which gives a link of the form
        // mailto:address?subject=Tavrel&body=Version: followed by the version.
        QUrl mail(QStringLiteral("mailto:") + SupportAddress());
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), QStringLiteral("Tavrel"));
        query.addQueryItem(QStringLiteral("body"),
                           QStringLiteral("Version: ") + QString::fromLatin1(tavrel::ProgramVersion));
        mail.setQuery(query);
        openLink(mail.toString());
    });
    contactGroup("Fax", "No fax line: please use e-mail");
    // Only Ok leads to accept; the Help button has a role of its own and leaves the window open.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &form);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    help::connectHelp(form, buttons->button(QDialogButtonBox::Help), help::TechnicalHelp);
    layout->addWidget(buttons);
    runModal(form);
}

void HelpCommands::InternetSupportClick() {
    QDialog form(&parent_);
    form.setWindowTitle(QStringLiteral("Internet Support"));
    auto* layout = new QVBoxLayout(&form);
    layout->addWidget(new QLabel(QStringLiteral("Maintenance fixes are free to registered users.\n"
                                                "Download\n"
                                                "if the posted version is greater than:"),
                                 &form));
    auto* version = new QLabel(QString::fromLatin1(tavrel::ProgramVersion), &form);
    version->setObjectName(QStringLiteral("VerLabel"));
    layout->addWidget(version);
    // One group per page; a click on its link opens the page in the browser.
    const struct {
        // The title heads the group, name becomes the button's object name, and url is both the
        // button's text and its target.
        const char* title;
        const char* name;
        QString url;
    } pages[] = {{"Web Site", "WebSiteButton", WebsiteUrl()},
                 {"Fixes", "FixesButton", FixesUrl()},
                 {"Discussion Group", "DiscussionGroupButton", DiscussionGroupUrl()}};
    for (const auto& page : pages) {
        auto* group = new QGroupBox(QLatin1String(page.title), &form);
        auto* groupLayout = new QVBoxLayout(group);
        auto* link = new QPushButton(page.url, group);
        link->setFlat(true);
        link->setObjectName(QLatin1String(page.name));
        groupLayout->addWidget(link);
        layout->addWidget(group);
        // The handler gets its own copy of the address, as the loop's page refers to a local
        // array.
        const QString url = page.url;
        QObject::connect(link, &QPushButton::clicked, &form, [this, url] { openLink(url); });
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &form);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    help::connectHelp(form, buttons->button(QDialogButtonBox::Help), help::InternetSupport);
    layout->addWidget(buttons);
    runModal(form);
}

// qVersion() gives the version of the Qt library running, not the one compiled against. The other
// entries are fixed text, so a library added to the program needs its line added here by hand;
// AboutClick shows one entry per line.
QStringList HelpCommands::LibraryLicences() {
    return {
        QStringLiteral("Qt ") + QLatin1String(qVersion()) +
            QStringLiteral(": GNU Lesser General Public License version 3"),
        QStringLiteral("libjpeg: Independent JPEG Group licence (with libjpeg-turbo's BSD terms)"),
        QStringLiteral("libtiff: libtiff licence (BSD-like)"),
        QStringLiteral("libzip: BSD 3-clause licence"),
        QStringLiteral("zlib: zlib licence"),
        QStringLiteral("Expat: MIT licence"),
        QStringLiteral("libxlsxwriter: BSD 2-clause licence"),
        QStringLiteral("FreeXL: Mozilla Public License 1.1, GNU GPL 2 or later, or GNU LGPL 2.1 or later"),
        QStringLiteral("libseccomp: GNU Lesser General Public License version 2.1"),
        QStringLiteral("OpenGL Utility Library (GLU): SGI Free Software License B")};
}

void HelpCommands::AboutClick() {
    QDialog form(&parent_);
    form.setWindowTitle(QStringLiteral("About"));
    auto* layout = new QVBoxLayout(&form);
    auto* title = new QHBoxLayout;
    auto* icon = new QLabel(&form);
    icon->setObjectName(QStringLiteral("ProgramIcon"));
    icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    title->addWidget(icon);
    layout->addLayout(title);
    // The stretch of 1 gives the text the row's spare width, so the icon keeps to its own size at
    // the left.
    title->addWidget(new QLabel(QStringLiteral("Tavrel: Multivariate Analysis of Ecological Communities  ") +
                                    QString::fromLatin1(tavrel::ProgramVersion),
                                &form),
                     1);
    const QString year = QString::number(QDate::currentDate().year());
    layout->addWidget(
        new QLabel(QStringLiteral("Copyright 1995-") + year + QStringLiteral(" the Tavrel authors"), &form));
    layout->addWidget(new QLabel(QStringLiteral("Distributed under its licence, ") + year, &form));
    auto* citation = new QPlainTextEdit(&form);
    citation->setReadOnly(true);
    citation->setObjectName(QStringLiteral("CitationMemo"));
    citation->setPlainText(
        QStringLiteral("Tavrel authors.\nTavrel: Multivariate Analysis of Ecological Data.\n"
                       "Version ") +
        QString::fromLatin1(tavrel::ProgramVersion) + QStringLiteral("\n") + WebsiteUrl());
    layout->addWidget(citation);
    layout->addWidget(new QLabel(QStringLiteral("Libraries used and their licences:"), &form));
    auto* licences = new QPlainTextEdit(&form);
    licences->setReadOnly(true);
    licences->setObjectName(QStringLiteral("LicencesMemo"));
    licences->setPlainText(LibraryLicences().join(QLatin1Char('\n')));
    layout->addWidget(licences);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Help, &form);
    help::connectHelp(form, buttons->button(QDialogButtonBox::Help), help::About);
    // ActionRole makes a click neither accept nor reject, so the window stays open after copying.
    QPushButton* copy = buttons->addButton(QStringLiteral("Copy Citation"), QDialogButtonBox::ActionRole);
    // The two captured pointers belong to form, which is also the context object, so the
    // connection ends together with them.
    QObject::connect(copy, &QPushButton::clicked, &form, [citation, copy] {
        // Selecting shows the user what was taken; the clipboard gets the whole memo whatever is
        // selected.
        citation->selectAll();
        platform::ui().setClipboardText(citation->toPlainText());
        platform::ui().messageBox(MsgKind::Information,
                                  QStringLiteral("Citation copied to clipboard.\rIn your application select "
                                                 "Edit | Paste\ror press Shift + Instert."));
        // Off for the rest of this showing; the next AboutClick builds a new button, which is
        // enabled again.
        copy->setEnabled(false);
    });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &form, &QDialog::accept);
    layout->addWidget(buttons);
    runModal(form);
}
