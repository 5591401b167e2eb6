// File services that talk to the user: appending files, writing a text
// window's text, the writable-file test and separator conversion with the
// gauge.
#pragma once

#include <QString>

#include <string>

namespace tavrel::app {

class ProgressSink;

// "Could not save " + `what`, and on a line of its own why, in the
// system's words ("No space left on device."), when that is known: every
// failed save says why it failed.
QString CouldNotSaveText(const QString& what, const QString& reason);
QString CouldNotSaveText(const QString& what, const std::string& reason);
// The same, "Could not write " + `what`, for a file a command writes.
QString CouldNotWriteText(const QString& what, const QString& reason);
QString CouldNotWriteText(const QString& what, const std::string& reason);
// Any such message `text` with the system's `reason` on its own line.
QString WithReason(const QString& text, const std::string& reason);
QString WithReason(const QString& text, const QString& reason);

// Appends `source` to `target`; on failure "Could not append" and false.
bool AppendFile(const QString& source, const QString& target);

// Writes a text window's text as the file's bytes (Windows-1252) through a
// temporary file in the target's folder; tells the user when it fails.
bool WriteTextReplacing(const QString& path, const QString& text);

// True when the file may not be used: it is read-only, or another program
// holds a lock on it and the user does not retry.
bool CheckFileWritable(const QString& file);

bool ConvertFileToDotSeparators(const QString& file, ProgressSink& progress);
bool ConvertFileToLocalSeparators(const QString& file, ProgressSink& progress);

} // namespace tavrel::app
