#include "options/core/OptionValues.h"
#include "base/StdText.h"

#include "main/commands/AddInCommands.h"

#include "main/runner/DataConvertCsvConverter.h"
#include "main/runner/GaugeLoader.h"
#include "main/commands/TAddModuleForm.h"
#include "main/runner/TAnalysisRunner.h"
#include "main/commands/TRemoveModuleForm.h"
#include "main/hosts/SlotGuard.h"
#include "base/RecentMenus.h"
#include "base/core/FileUtils.h"
#include "main/core/ModuleTable.h"
#include "matrix/core/TChildParams.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"
#include "session/core/Session.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <filesystem>
#include <optional>
#include <vector>

namespace app = tavrel::app;

namespace {

// Paths name the same module when their canonical forms are equal; a path
// that cannot be resolved is compared as written.
std::string canonicalAddIn(const std::string& path) {
    std::error_code ec;
    const std::filesystem::path c = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : c.string();
}

} // namespace

void AddInCommands::BuildMenu() {
    // The entries outlive this command object: they hold a copy of it, whose
    // references lead to the main window.
    app::BuildAddInMenu(windows_.menu(QStringLiteral("ToolsMenu")),
                        [commands = *this](int tag) mutable { commands.AddInClick(tag); });
}

void AddInCommands::AddModuleClick() {
    const app::RecentList& list = app::AddInModuleList();
    const QString start = list.empty() ? platform::fromFileText(session_.folders().documentsFolder) +
                                             QStringLiteral("Add-In Modules")
                                       : QFileInfo(platform::fromFileText(list.back())).absolutePath();
    TAddModuleForm form(start, windows_.MainWindow());
    if (windows_.ExecModal(form) != QDialog::Accepted || form.modulePath().isEmpty())
        return;
    const std::string path = platform::toFileText(form.modulePath());
    const std::string wanted = canonicalAddIn(path);
    for (const std::string& listed : list)
        if (canonicalAddIn(listed) == wanted)
            return;
    app::AddInModuleList().push_back(path);
    BuildMenu();
    platform::ui().messageBox(platform::MsgKind::Information,
                              stdtext::q(app::FileTitle(path)) +
                                  QStringLiteral(" added to Tools.  Select Tools to run."));
    menus_.UpdateMenus();
}

void AddInCommands::RemoveModuleClick() {
    TRemoveModuleForm form(app::AddInModuleList(), windows_.MainWindow());
    if (windows_.ExecModal(form) != QDialog::Accepted)
        return;
    app::RecentList& list = app::AddInModuleList();
    const std::vector<int>& chosen = form.Chosen();
    for (auto it = chosen.rbegin(); it != chosen.rend(); ++it)
        if (*it >= 0 && static_cast<std::size_t>(*it) < list.size())
            list.erase(list.begin() + *it);
    BuildMenu();
    menus_.UpdateMenus();
}

void AddInCommands::AddInClick(int tag) {
    TAnalysisRunner& runner = work_.runner();
    if (runner.state().BusyFlag || work_.Busy())
        return;
    const app::RecentList& list = app::AddInModuleList();
    if (tag < 0 || static_cast<std::size_t>(tag) >= list.size())
        return;
    const QString path = platform::fromFileText(list[static_cast<std::size_t>(tag)]);
    if (!work_.GetDescription(QStringLiteral("Run Add-In ") + QFileInfo(path).fileName()))
        return;
    // The conversions, the add-in and the conversions of its results show
    // one bar; the results' part is shared out once they are known. An
    // add-in program shows no progress of its own: the bar covers the
    // conversions only.
    std::vector<double> steps;
    for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot)
        if (session_.slotTable().record(slot).window)
            steps.push_back(chainwork::Conversion);
    const bool library = app::IsAddInLibrary(path.toStdString());
    if (library) {
        steps.push_back(chainwork::Analysis);
        steps.push_back(chainwork::Conversion);
    }
    std::optional<GaugeChain> chain;
    // The answers take effect only when the add-in is about to run: a
    // Cancel, or a matrix that cannot be handed over, lets nothing go.
    const bool ready = [&] {
        SlotQuestionRound round(work_.slotGuard());
        for (int slot : {app::ResultSlot, app::RowSlot, app::ColumnSlot})
            if (!work_.slotGuard().ModifiedOK(slot))
                return false;
        for (int slot : {app::MainSlot, app::SecondSlot})
            if (!work_.slotGuard().EditedOK(slot))
                return false;
        runner.state().BusyFlag = true;
        QCoreApplication::processEvents();
        chain.emplace(runner.gauge(), steps);
        static constexpr const char* WorkCsvNames[3] = {"WORK.CSV", "WORK2.CSV", "WORK3.CSV"};
        DataConvertCsvConverter converter(runner);
        for (int slot = app::MainSlot; slot <= app::TraitsSlot; ++slot) {
            const app::TChildParams& r = session_.slotTable().record(slot);
            if (!r.window)
                continue;
            if (!converter.Convert(slot, r.path, WorkCsvNames[slot])) {
                runner.state().BusyFlag = false;
                session_.options().Suppress = 0;
                return false;
            }
        }
        round.GoThrough();
        return true;
    }();
    if (!ready)
        return;
    runner.state().AddInMode = true;
    runner.state().GraphExpected = true;
    runner.state().BusyFlag = false;
    if (!library)
        chain.reset();
    runner.DoFunction(path);
}
