// The transfer items of the analysis options (the format, the direction
// and the files of an import or export) belong to the
// user's last File > Import or File > Export: the next transfer opens on
// that format and those files. An analysis that has the conversion module
// write or read a file of its own (the condensed copy of DCA and TWINSPAN,
// the comma-separated files of an add-in, a matrix converted for a module
// that reads CSV, the compact summary) borrows them for its run: while a
// loan lives they may be set as the run needs, and when it ends they are
// the user's again.
#pragma once

#include "options/core/OptionValues.h"

#include <cstdint>
#include <string>

namespace tavrel::app {

class TransferOptionsLoan {
  public:
    explicit TransferOptionsLoan(OptionValues& options);
    ~TransferOptionsLoan();
    TransferOptionsLoan(const TransferOptionsLoan&) = delete;
    TransferOptionsLoan& operator=(const TransferOptionsLoan&) = delete;

    // The file and species file chosen in the run's own dialog stay when
    // the loan ends: the compact summary asks for them as its import does.
    void KeepChosenFiles() { keepChosenFiles_ = true; }

  private:
    OptionValues& options_;
    std::uint16_t fileType_;
    std::uint16_t importExportOption_;
    std::string importName_;
    std::string exportName_;
    std::string importExportWorkFile_;
    std::string speciesFile_;
    bool keepChosenFiles_ = false;
};

} // namespace tavrel::app
