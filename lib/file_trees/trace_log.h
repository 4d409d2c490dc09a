/// \file
/// The trace log: one time-stamped line per call, appended to the text file
/// TRACE_FILE_NAME in the current working directory.
#pragma once

namespace quorva {

/// The trace file's name, in the current working directory.
constexpr const char* TRACE_FILE_NAME = "testoutput.txt";

/// Appends "<stamp> : <text>" and a line feed, the stamp being the local time
/// as FormatDateTime writes it ("24.12.2007  13:05:09"). The file is opened
/// for this one line (text mode) and closed again, so the line is complete in
/// the file on return; it grows without limit. The open never waits and
/// writes only into a regular file: a pipe, a device or a socket under the
/// name gets nothing. A link under the name is followed only when its owner
/// is the caller or the owner of the working directory (a log its owner
/// points elsewhere on purpose), never one that someone else planted in a
/// folder others may write to; Windows follows no link there. The text is written unchanged and of any length (a line feed in it
/// makes the entry span two lines); a null text counts as empty. A file that
/// cannot be opened gets nothing. Always 0: the log never reports.
int TraceLog(const char* text);

}  // namespace quorva
