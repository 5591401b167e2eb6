/*
 * Copies six transfer items on construction and writes them back on destruction, so an early
 * return restores them too. The loan holds a reference, so the options must outlive it.
 */
#include "main/core/TransferOptionsLoan.h"

namespace tavrel::app {

TransferOptionsLoan::TransferOptionsLoan(OptionValues& options)
    : options_(options), fileType_(options.FileType), importExportOption_(options.ImportExportOption),
      importName_(options.ImportName), exportName_(options.ExportName),
      importExportWorkFile_(options.ImportExportWorkFile), speciesFile_(options.SpeciesFile) {}

TransferOptionsLoan::~TransferOptionsLoan() {
    options_.FileType = fileType_;
    options_.ImportExportOption = importExportOption_;
    options_.ExportName = exportName_;
    options_.ImportExportWorkFile = importExportWorkFile_;
    // Only these two can keep the run's values.
    if (!keepChosenFiles_) {
        options_.ImportName = importName_;
        options_.SpeciesFile = speciesFile_;
    }
}

} // namespace tavrel::app
