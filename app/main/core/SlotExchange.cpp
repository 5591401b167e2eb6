/*
 * Swaps two of the three matrix slots together with the work files they show. Exchange finds out
 * which of the two slots is on its own work copy, has moveFiles put those files under the other
 * position's name, and touches the records only once that has succeeded. moveFiles goes over one
 * Move array in passes: copy and check, rename into place, delete the old files kept aside. The
 * flags placed and keptOld tell a rollback how far each move got.
 */
#include "main/core/SlotExchange.h"

#include "matrix/core/SlotTable.h"
#include "tavrel/WorkFiles.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;
namespace wf = tavrel::workfiles;

namespace tavrel::app {

namespace {

const char* const WorkMatrixNames[3] = {wf::WorkMatrix, wf::WorkMatrix2, wf::WorkMatrix3};

// A name beside `path` that no file has yet.
std::string freeNameBeside(const std::string& path, const char* suffix) {
    std::error_code ec;
    for (int n = 0;; ++n) {
        std::string candidate = path + suffix + std::to_string(n);
        if (!fs::exists(candidate, ec))
            return candidate;
    }
}

bool sameSize(const std::string& a, const std::string& b) {
    std::error_code ea, eb;
    const auto sa = fs::file_size(a, ea);
    const auto sb = fs::file_size(b, eb);
    return !ea && !eb && sa == sb;
}

} // namespace

SlotExchange::SlotExchange(SlotTable& table, std::string workFolder, CopyFile copy)
    : table_(table), workFolder_(std::move(workFolder)), copy_(std::move(copy)) {
    if (!workFolder_.empty() && workFolder_.back() != '/')
        workFolder_ += '/';
}

// When both slots are on work files, each move's destination is the other's source, so all copies
// must exist before the first rename.
bool SlotExchange::moveFiles(Move* moves, int count) {
    std::error_code ec;
    const auto dropStaged = [&] {
        for (int i = 0; i < count; ++i)
            if (!moves[i].staged.empty())
                fs::remove(moves[i].staged, ec);
    };
    // Every copy first, beside its destination, and checked.
    for (int i = 0; i < count; ++i) {
        Move& m = moves[i];
        // The name is noted before copying, so dropStaged also removes a copy that broke off
        // halfway.
        m.staged = freeNameBeside(m.to, ".swap");
        if (!copy_(m.from, m.staged) || !sameSize(m.from, m.staged)) {
            failure_ = m.from;
            dropStaged();
            return false;
        }
    }
    // Then into place; a destination's old file is kept aside until the
    // last one is placed.
    for (int i = 0; i < count; ++i) {
        Move& m = moves[i];
        bool fine = true;
        if (fs::exists(m.to, ec)) {
            m.kept = freeNameBeside(m.to, ".kept");
            fs::rename(m.to, m.kept, ec);
            fine = !ec;
            m.keptOld = fine;
        }
        if (fine) {
            fs::rename(m.staged, m.to, ec);
            fine = !ec;
            m.placed = fine;
        }
        if (!fine) {
            failure_ = m.to;
            // Undone from the failed move backwards. If move 1 fails after its old file was set
            // aside, that file is renamed back; then move 0 has its new file removed and its old
            // one restored.
            for (int j = i; j >= 0; --j) {
                Move& back = moves[j];
                if (back.placed)
                    fs::remove(back.to, ec);
                if (back.keptOld)
                    fs::rename(back.kept, back.to, ec);
            }
            dropStaged();
            return false;
        }
    }
    for (int i = 0; i < count; ++i)
        if (moves[i].keptOld)
            fs::remove(moves[i].kept, ec);
    return true;
}

bool SlotExchange::Exchange(int a, int b) {
    failure_.clear();
    // A rejected pair of slots returns with failure_ empty, unlike a failed move.
    if (a == b || a < MainSlot || b < MainSlot || a > TraitsSlot || b > TraitsSlot)
        return false;
    if (a > b)
        std::swap(a, b);
    TChildParams& ra = table_.record(a);
    TChildParams& rb = table_.record(b);
    const std::string wa = workFolder_ + WorkMatrixNames[a];
    const std::string wb = workFolder_ + WorkMatrixNames[b];
    // By the whole path: a user's own file may bear a work file's name
    // elsewhere, and must not be confused with the work copy.
    const bool aOnWork = ra.window && ra.path == wa;
    const bool bOnWork = rb.window && rb.path == wb;

    Move moves[2];
    int count = 0;
    if (aOnWork)
        moves[count++] = Move{wa, wb, {}, {}};
    if (bOnWork)
        moves[count++] = Move{wb, wa, {}, {}};
    if (count > 0 && !moveFiles(moves, count))
        return false;
    // The records still stand at their old positions. With slot 0 on its work copy and slot 1 on a
    // user's file, ra gets slot 1's work name here and the swap below carries it to slot 1.
    if (aOnWork) {
        ra.path = wb;
        ra.fileName = WorkMatrixNames[b];
    }
    if (bOnWork) {
        rb.path = wa;
        rb.fileName = WorkMatrixNames[a];
    }

    // The records change places; what belongs to the position goes back.
    std::swap(ra, rb);
    // A second swap puts a field back at its position. A field added to the record travels with
    // the file unless it is listed here too.
    std::swap(ra.slotNumber, rb.slotNumber);
    std::swap(ra.name, rb.name);
    std::swap(ra.width, rb.width);
    std::swap(ra.height, rb.height);
    std::swap(ra.top, rb.top);
    std::swap(ra.left, rb.left);
    std::swap(ra.history, rb.history);
    std::swap(table_.errors[a], table_.errors[b]);
    std::swap(table_.unlistedErrors[a], table_.unlistedErrors[b]);
    return true;
}

} // namespace tavrel::app
