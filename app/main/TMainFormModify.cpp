// The main window's data-modification commands: the menu handlers that
// hand each Modify Data command to ModifyCommands, and the number format
// of the matrix windows.
#include "main/TMainForm.h"

#include "main/MainCommandsHost.h"
#include "main/ModifyCommands.h"
#include "main/TAnalysisRunner.h"
#include "base/core/FileUtils.h"
#include "main/core/MenuState.h"
#include "matrix/TMatrixForm.h"
#include "matrix/core/TChildParams.h"
#include "modify/TNumberForm.h"
#include "platform/TextCodec.h"
#include "platform/Ui.h"

#include <array>

#include <QMenu>

namespace app = tavrel::app;

ModifyCommands& TMainForm::modifyCommands() {
    if (!modifyCommands_)
        modifyCommands_ = std::make_unique<ModifyCommands>(runner_, *commandsHost_);
    return *modifyCommands_;
}

void TMainForm::MatricesNumberFormat() {
    TNumberForm form([this] { UpdateProjectModified(); }, this);
    if (ModalRunner())
        ModalRunner()(form);
    else
        form.exec();
}

int TMainForm::ExecAskUseTemp(QDialog& form) {
    return ModalRunner() ? ModalRunner()(form) : form.exec();
}

void TMainForm::SwitchAMatrix() {
    slotFiles_->SwitchAMatrix();
}

void TMainForm::addModifyHandlers(MainMenuBuilder::Handlers& h) {
    const auto on = [this](auto action) { return [this, action] { action(modifyCommands()); }; };
    static const std::pair<const char*, int> transformations[] = {{"PowerTransformation", 1},
                                                                  {"LogTransformation", 2},
                                                                  {"ArcsineTransformation", 3},
                                                                  {"ArcsineSquareroot", 4},
                                                                  {"PresenceAbsence", 5}};
    static const std::pair<const char*, int> relativizations[] = {
        {"GeneralRelativization", 7},   {"RelativizationByMaximum", 8},
        {"AdjustToMean", 10},           {"AdjustToStandardDeviate", 11},
        {"BinaryToMean", 12},           {"RankAdjustment", 13},
        {"BinaryToMedian", 14},         {"VariatesByUbiquity", 15},
        {"InfoFunctionOfUbiquity", 16}, {"Hellinger", 17}};
    for (int k = 0; k < 3; ++k) {
        const std::string key = app::MenuSlotKeys[k];
        for (const auto& [name, tag] : transformations)
            h[name + key] = on([k, tag = tag](ModifyCommands& c) { c.Transformation(k, tag); });
        for (const auto& [name, tag] : relativizations)
            h[name + key] = on([k, tag = tag](ModifyCommands& c) { c.Relativization(k, tag); });
        h["Transpose" + key] = on([k](ModifyCommands& c) { c.Transpose(k); });
        h["MultiplyOrAddConstant" + key] = on([k](ModifyCommands& c) { c.MultiplyOrAddConstant(k); });
        h["CategoricalToQuantitative" + key] = on([k](ModifyCommands& c) { c.Conversion(k, 26); });
        h["QuantitativeToCategorical" + key] = on([k](ModifyCommands& c) { c.Conversion(k, 27); });
        h["CategoricalToBinary" + key] = on([k](ModifyCommands& c) { c.Conversion(k, 28); });
        h["ShuffleData" + key] = on([k](ModifyCommands& c) { c.ShuffleData(k); });
        h["AppendTo" + key] = on([k](ModifyCommands& c) { c.AppendMatrix(k); });
        h["Augment" + key] = on([k](ModifyCommands& c) { c.AugmentMatrix(k); });
        h["FilteredBy" + key] = on([k](ModifyCommands& c) { c.DeleteFiltered(k); });
        h["DeleteColumnsFewerThanN" + key] = on([k](ModifyCommands& c) { c.DeleteFewerThanN(k, 1); });
        h["DeleteColumnsYouSpecify" + key] = on([k](ModifyCommands& c) { c.DeleteYouSpecify(k, 1); });
    }
    const char* const deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    for (int k = 0; k < 4; ++k) {
        h[std::string("DeleteRowsFewerThanN") + deleteKeys[k]] =
            on([k](ModifyCommands& c) { c.DeleteFewerThanN(k, 0); });
        h[std::string("DeleteRowsYouSpecify") + deleteKeys[k]] =
            on([k](ModifyCommands& c) { c.DeleteYouSpecify(k, 0); });
    }
    h["SwitchMatrix"] = [this] { SwitchAMatrix(); };
    h["BealsSmoothing"] = on([](ModifyCommands& c) { c.Relativization(0, 6); });
    h["RandomSampleMain"] = on([](ModifyCommands& c) { c.RandomSample(0); });
    h["RandomSampleSecond"] = on([](ModifyCommands& c) { c.RandomSample(1); });
    h["RandomSampleMainSecond"] = on([](ModifyCommands& c) { c.RandomSample(3); });
    h["CreateTraitCombinations"] = on([](ModifyCommands& c) { c.CreateTraitCombinations(); });
    h["MultiplyMatrices"] = on([](ModifyCommands& c) { c.MultiplyMatrices(); });
    h["CalculateSUxTraits"] = on([](ModifyCommands& c) { c.CreateSUxTraitMatrix(); });
    h["TraitsCategoricalToBinary"] = on([](ModifyCommands& c) { c.Conversion(2, 28); });
}

void TMainForm::connectModifyMenus() {
    const char* const deleteKeys[4] = {"Main", "Second", "Traits", "MainSecond"};
    for (int k = 0; k < 4; ++k) {
        const auto menu = menus_.find(QStringLiteral("DeleteRows") + QLatin1String(deleteKeys[k]));
        if (menu != menus_.end())
            connect(menu->second, &QMenu::aboutToShow, this,
                    [this, k] { modifyCommands().DeleteRowsTarget() = k; });
    }
}
