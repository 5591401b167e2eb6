// The frame every entry routine of a calculation library shares: binding
// the progress gauge, the run's cancel flag and status text, the progress
// step of counted loops, the header and trailer lines of RESULT.TXT and the
// common exit.
//
// Skeleton of an entry routine:
//
//   TAVREL_CALC_ENTRY(MYMODULE7) {
//       if (calc::BINDGAUGE() != 0) return;          // 1791..1795, reported
//       calc::BEGINRUN(calc::ErrTableVersion::Full);    // buffers, cancel flag, OPTVALS cleared
//       ... set option defaults in calc::OPTVALS() ...
//       std::int32_t st = 0, fc = 0, row = 0;
//       if (calc::READOPTS(st, fc, row) != 0) { calc::ERRREPORT(st, fc, row); return calc::COMMONEXIT(); }
//       calc::TextFile out;
//       if (calc::OPENRESULT(out) != 0) return calc::COMMONEXIT();   // 10, reported
//       std::int16_t mo, dd, hh, mi, ss;
//       calc::DATESTAMP(out, 1, mo, dd, hh, mi, ss);
//       ... read matrices, SIZECHECK, compute; after every gauge call:
//       if (calc::CANCELCHECK(calc::cancelFlag()) != 0) ...return 50 ...
//       calc::DATESTAMP(out, 2, mo, dd, hh, mi, ss);
//       calc::COMMONEXIT();
//   }
//
// Status convention: the routine that detects a failure reports it through
// ERRREPORT and returns the code; callers return it unchanged. Only the
// value 1 of the cancel flag means "stop".
#pragma once

#include "calc/ErrorReport.h"
#include "calc/GaugeBinding.h"
#include "calc/TextFile.h"

#include <cstdint>
#include <string>
#include <string_view>

// The one exported symbol of a calculation library: its module name in
// upper case, plain C linkage, no arguments, no decorated alias. The body
// written after the macro runs inside GUARDEDENTRY, so nothing thrown in a
// run ever leaves the library.
#define TAVREL_CALC_ENTRY(NAME)                                                                              \
    static void NAME##_run();                                                                                \
    extern "C" __attribute__((visibility("default"))) void NAME(void) {                                      \
        ::calc::GUARDEDENTRY(&NAME##_run);                                                                   \
    }                                                                                                        \
    static void NAME##_run()

namespace calc {

// ---- Gauge binding --------------------------------------------------------

// The five bound gauge entries of this run (GAUGEPROCS).
GaugeProcs& GAUGEPROCS();

// Finds the already loaded progressgauge7.so (never loads it) and binds
// UPDATE, GAUGE, INITNMS, UPDATENMS and SAVENMS in that order. At the first
// entry missing (or when the module is not loaded) reports 1791..1795 with
// file code 0 and returns that code; 0 when all five are bound.
std::int32_t BINDGAUGE();

// ---- Run state ------------------------------------------------------------

// Starts a run: cancel flag 0, status text and error name blank, OPTVALS
// cleared, value-label files closed, and the library's version of the
// message table selected (each library names its own; the plain form is
// the full table).
void BEGINRUN(ErrTableVersion version);
void BEGINRUN();

// The run's cancel flag, set to 1 by the gauge when the user asks to stop.
std::int32_t& cancelFlag();

// The run's 12-character error-name buffer.
std::string& errorName();

// The 70-byte status text: at most 69 characters and a NUL.
const char* statusText();

// ---- Gauge calls (no-ops when the entry is not bound) -----------------------

// Copies the message (cut to 69 characters, blank-padded) into the status
// text and calls UPDATE.
void UPDATE(std::string_view message, std::int32_t& cancel);
void GAUGE(std::int32_t permille, std::int32_t& cancel);
void INITNMS(std::int32_t maxIterations, std::int32_t realRuns, std::int32_t randomizedRuns);
void UPDATENMS(std::int32_t permille, std::int32_t& cancel, std::int32_t randomized, float stressTimes100,
               std::int32_t iteration, std::int32_t dimensions);
void SAVENMS();

// Progress step of a counted loop: p = 1000 (current - first) / (last -
// first) in single precision, rounded half away from zero; GAUGE is called
// only when p differs from lastShown, which then becomes p. Nothing when
// first equals last. Start lastShown at a value no progress takes (-1).
void GAUGESTEP(std::int32_t first, std::int32_t last, std::int32_t current, std::int32_t& lastShown,
               std::int32_t& cancel);

// GAUGESTEP on the run's cancel flag; true when the user asked to stop.
bool gaugeStepCancelled(std::int32_t first, std::int32_t last, std::int32_t current, std::int32_t& lastShown);

// gaugeStepCancelled for current = first, first + 1, ..., last in turn,
// stopping at the first that reports a cancel: the same gauge calls, without
// the steps between two of them.
bool gaugeSweepCancelled(std::int32_t first, std::int32_t last, std::int32_t& lastShown);

// Tests a cancel flag after a gauge call: 1 reports error 50 ("Program
// interrupted by user.", file code 0, row 0) and returns 50; else 0.
std::int32_t CANCELCHECK(std::int32_t cancel);

// UPDATE on the run's cancel flag, then CANCELCHECK: true, with error 50
// reported, when the user asked to stop.
bool updateCancelled(std::string_view text);

// ---- RESULT.TXT -------------------------------------------------------------

// Opens RESULT.TXT (created, or replaced from its start). On failure
// reports error 10 and returns 10.
std::int32_t OPENRESULT(TextFile& out);

// The date line, e.g. " 5 Sep 2016,  9:07:03"; pure, for tests and callers
// that build their own lines.
std::string dateLine(int year, int month, int day, int hour, int minute, int second);

// flag 1: "Tavrel, " and the 20-character version text, then the date line;
// any other flag: the date line alone. Returns the date and time used. A
// failed write ends the routine silently.
void DATESTAMP(TextFile& file, std::int32_t flag, std::int16_t& month, std::int16_t& day, std::int16_t& hour,
               std::int16_t& minute, std::int16_t& second);

// One line naming the project (which 0), main (1, 4, 5), second (2) or
// traits (3) matrix file from options items 311-314, trailing blanks
// removed; any other value writes nothing.
void MATNAMES(TextFile& file, std::int32_t which);

// The elapsed-time line of the libraries that report it: minutes since
// startSeconds (systemSeconds() taken while the header was written) in a
// 12-column field with 2 decimals, then " minutes elapsed time.".
void ELAPSEDTIME(TextFile& file, double startSeconds);

// Common exit: closes what the shared routines keep open (value-label
// files). Engines close their own files first (TextFile closes on scope exit).
void COMMONEXIT();

// Runs the body of an entry routine. An exception that escapes the body is
// caught here, never passed to the program (a C caller cannot take one): by
// then the unwinding has closed the run's files, RESULT.TXT included, so
// what was written stays; the failure is reported as error 9 ("Out of
// memory OR error allocating memory.") when storage ran out and as -10
// ("Unexpected condition. Routine terminated.") otherwise, and the common
// exit follows.
void GUARDEDENTRY(void (*body)()) noexcept;

} // namespace calc
