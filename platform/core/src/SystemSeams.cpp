/*
 * Supplies the real clock, memory, drive and printer answers and keeps them in one shared,
 * replaceable set of functions. Callers reach that set through systemSeams(), so an assignment to
 * it changes what later calls see until resetSystemSeams() puts the real functions back.
 * clockSeed() reads its time through the same set, so a replaced clock also fixes the seed.
 */
#include "platform/SystemSeams.h"

#include <cstdio>
#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::uint64_t realAvailableMemory() {
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kb = 0;
    std::string unit;
    while (in >> key >> kb >> unit)
        if (key == "MemAvailable:")
            return kb * 1024;
    // Reached only when no MemAvailable line was read; a failed sysconf gives -1, which ends as 0
    // bytes.
    const long pages = sysconf(_SC_AVPHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size) : 0;
}

// The mount that holds `path`: the longest mount point that prefixes it.
DriveKind realDriveKind(const std::string& path) {
    std::ifstream in("/proc/self/mounts");
    std::string line, bestType, bestDevice;
    std::size_t bestLen = 0;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string device, mountPoint, type;
        if (!(fields >> device >> mountPoint >> type))
            continue;
        // The character after the prefix must be a slash or the end, so "/home/a" does not claim
        // "/home/ab". A relative path matches no mount and ends as Unknown.
        const bool prefix =
            path.compare(0, mountPoint.size(), mountPoint) == 0 &&
            (mountPoint == "/" || path.size() == mountPoint.size() || path[mountPoint.size()] == '/');
        // On equal length the later entry wins, since a later mount on the same point covers the
        // earlier one.
        if (prefix && mountPoint.size() >= bestLen) {
            bestLen = mountPoint.size();
            bestType = type;
            bestDevice = device;
        }
    }
    if (bestLen == 0)
        return DriveKind::Unknown;
    for (std::string_view net : {"nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "9p", "afs"})
        if (bestType == net)
            return DriveKind::Network;
    // A block device whose sysfs entry says removable.
    if (bestDevice.rfind("/dev/", 0) == 0) {
        // The removable flag is looked up under the whole disk's name, so "sdb1" becomes "sdb" and
        // "nvme0n1p2" becomes "nvme0n1".
        std::string name = bestDevice.substr(5);
        while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back())))
            name.pop_back();
        if (name.size() > 1 && name.back() == 'p' && name.rfind("nvme", 0) == 0)
            name.pop_back();
        std::ifstream removable("/sys/block/" + name + "/removable");
        int flag = 0;
        if (removable >> flag && flag == 1)
            return DriveKind::Removable;
    }
    return DriveKind::Local;
}

SystemSeams realSeams() {
    SystemSeams s;
    s.now = [] { return std::chrono::system_clock::now(); };
    s.availableMemory = realAvailableMemory;
    s.driveKind = realDriveKind;
    s.printerAvailable = [] { return true; };
    return s;
}

} // namespace

SystemSeams& systemSeams() {
    static SystemSeams seams = realSeams();
    return seams;
}

void resetSystemSeams() {
    systemSeams() = realSeams();
}

int clockSeed() {
    const auto now = systemSeams().now();
    const auto since = now.time_since_epoch();
    const auto secs = std::chrono::duration_cast<std::chrono::seconds>(since);
    // Whole seconds are taken off first, leaving 0 to 99: at 42.378 seconds this is 37, and the
    // seed is 4237.
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since - secs).count() / 10;
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    return 100 * local.tm_sec + static_cast<int>(hundredths);
}

} // namespace platform
