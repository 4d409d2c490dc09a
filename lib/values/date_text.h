/// \file
/// The text forms of a DateTime and the parsers that read them back.
///
/// Each text form writes into a static buffer of its own and returns it; the
/// text stays valid until the same function is called again (calls of other
/// functions leave it alone). One-part forms have DATE_TEXT_SIZE characters,
/// two-part forms DATE_TIME_TEXT_SIZE. Every value whose fields lie in their
/// ranges and whose year has at most four digits fits; the text of fields
/// outside them is cut to the buffer.
///
/// Parsers fill their output and return true when they recognised the text;
/// false leaves the output all 0. Numbers are read as atoi reads them; a day,
/// month, hour, minute or second keeps the low 8 bits, a year the low 16.
/// No field is checked against its range (45.13.2007 gives day 45, month 13).
#pragma once

#include "quorva/values/date_time.h"

namespace quorva {

constexpr int DATE_TEXT_SIZE = 12;  ///< buffer size of the date texts and the time texts, terminator included
constexpr int DATE_TIME_TEXT_SIZE = 24;  ///< buffer size of the date-and-time texts, terminator included

/// Longest texts the parsers take: ParseDate and ParseTime after trimming,
/// ParseDateTime as given. Longer texts are refused.
constexpr int DATE_PARSE_LENGTH = 19;
constexpr int DATE_TIME_PARSE_LENGTH = 99;  ///< see DATE_PARSE_LENGTH

/// 24.12.2007; "__.__.____" for year 0, whatever the day and month hold.
const char* FormatDate(const DatePart* date);
/// 13:05:09
const char* FormatTime(const TimePart* time);
/// "24.12.2007  13:05:09": date right-aligned in 10 columns, two blanks, time
/// right-aligned in 8.
const char* FormatDateTime(const DateTime* value);
/// 24122007
const char* FormatDateDigits(const DatePart* date);
/// 241207: the short year is year - 1900, less 100 more when that is 100 or
/// more (1999 99, 2007 07, 2100 100, 1899 -1, 0 -1900).
const char* FormatDateDigitsShort(const DatePart* date);
/// 20071224
const char* FormatDateSortable(const DatePart* date);
/// 130509
const char* FormatTimeDigits(const TimePart* time);
/// 24122007130509
const char* FormatDateTimeDigits(const DateTime* value);
/// 241207130509
const char* FormatDateTimeDigitsShort(const DateTime* value);
/// 20071224130509
const char* FormatDateTimeStamp(const DateTime* value);

/// Trims the caller's text in place (TrimBlanks), then reads:
/// - with exactly two points: day.month.year; if the day or the month is 0
///   and the year is 0 the date keeps year 0 (so "__.__.____" and ".." give
///   the empty date); otherwise a year of 100 or more stays, 51..99 become
///   1951..1999, 0..50 become 2000..2050 (1.2. is 01.02.2000);
/// - 6 characters DDMMYY (years above 50 in 1900, else in 2000);
/// - 8 characters DDMMYYYY when the last four read as 1900 or more, else
///   YYYYMMDD;
/// - 9 characters as the 10-character form with a 0 in front;
/// - 10 characters DD?MM?YYYY with any single characters as separators.
/// Anything else, and a trimmed text over DATE_PARSE_LENGTH characters, is
/// refused.
bool ParseDate(DatePart* out, char* text);

/// Trims the caller's text in place, then reads: with exactly two colons
/// hour:minute:second; 6 characters HHMMSS; 7 characters as 8 with a 0 in
/// front; 8 characters HH?MM?SS. Anything else, and a trimmed text over
/// DATE_PARSE_LENGTH characters, is refused.
bool ParseTime(TimePart* out, char* text);

/// Leaves the text unchanged. 12 characters are DDMMYY and HHMMSS, 14
/// characters DDMMYYYY or YYYYMMDD and HHMMSS; any other text is split at its
/// first blank after a character other than a blank (date before it, time
/// from it on, both trimmed). True when both parts are there and recognised;
/// the time is not parsed when the date fails. A text over
/// DATE_TIME_PARSE_LENGTH characters is refused.
bool ParseDateTime(DateTime* out, const char* text);

}  // namespace quorva
