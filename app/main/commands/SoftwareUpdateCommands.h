// Help > Check For Software Updates: reads the version file from the
// update server and tells the user whether a newer version exists. When
// one does, it offers the page to download it from. It never downloads or
// starts anything itself.
//
// The server address is the setting "Address" of the section "Software
// Update" of the settings file, used only when it is an http(s) address
// ending in '/'; otherwise the maker's site.
#pragma once

#include "main/hosts/ProgramSettingsHost.h"
#include "main/hosts/WindowHost.h"
#include "main/hosts/HostSet.h"
#include <QString>

class SoftwareUpdateCommands {
  public:
    explicit SoftwareUpdateCommands(HostSet<ProgramSettingsHost, WindowHost, tavrel::app::Session> hosts)
        : program_(hosts.get<ProgramSettingsHost>()), windows_(hosts.get<WindowHost>()),
          session_(hosts.get<tavrel::app::Session>()) {}

    void CheckForSoftwareUpdatesClick();
    // The reminder window; "Check Now" runs the check.
    void SoftwareUpdateDialog();

    // The server address in force (with a trailing '/').
    QString ServerAddress() const;

  private:
    ProgramSettingsHost& program_;
    WindowHost& windows_;
    tavrel::app::Session& session_;
};
