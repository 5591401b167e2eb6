// Defaults of the commands' host services.
#include "options/AnalysisCommandsHost.h"

#include "base/Locale.h"
#include "base/RecentMenus.h"

#include <QDialog>

int AnalysisCommandsHost::ExecDialog(QDialog& dialog) {
    return dialog.exec();
}

tavrel::app::RecentList& AnalysisCommandsHost::History(const std::string& section) {
    // A section asked for the first time gets an empty list. References into a std::map stay valid
    // as other sections are added, so a dialog can hold on to its list.
    return histories_[section];
}

tavrel::app::RecentList& AnalysisCommandsHost::DescriptionHistory() {
    return descriptions_;
}

tavrel::app::AppFolders& AnalysisCommandsHost::Folders() {
    return folders_;
}

char AnalysisCommandsHost::DecimalSeparator() {
    return tavrel::app::LocaleDecimalSeparator();
}
