// The program's settings and folders as the commands read and change them:
// the settings file's records, the records shared with the other windows,
// the program folder and the batch folder.
#pragma once

#include "options/core/SettingsRecords.h"

#include <QString>

class ProgramSettingsHost {
  public:
    virtual ~ProgramSettingsHost() = default;

    virtual tavrel::app::ProgramSettings& settings() = 0;
    virtual tavrel::app::SharedSettings& sharedSettings() = 0;
    virtual const QString& programFolder() const = 0;
    virtual const QString& batchFolder() const = 0;
};
