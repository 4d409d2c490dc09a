/*
 * Turns date and time fields into fixed text forms and reads such texts back. Writing goes through
 * small helpers that fill a buffer they are given; the public functions supply a static one, and
 * the two-part forms join two local pieces. The parsers clear the output first and fill it only
 * after recognising the whole text, so a refusal leaves zeros. ParseDate and ParseTime choose by
 * separators first and by length second; ParseDateTime cuts its text in two and passes copies to
 * them.
 */
#include "quorva/values/date_text.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "quorva/values/decimal_reader.h"
#include "quorva/values/text_trim.h"

namespace quorva {

namespace {

// snprintf into a buffer of the given size; a text of out-of-range fields that
// does not fit is cut there on purpose.
void PrintCut(char* buffer, size_t size, const char* format, ...) {
    va_list arguments;
    // The size limits the output, terminator included, so even a cut text ends properly.
    va_start(arguments, format);
    (void)std::vsnprintf(buffer, size, format, arguments);
    va_end(arguments);
}

// The second 100 is taken off only once, so the result has three digits from 2100 on and is
// negative before 1900. The %02i that prints it sets a least width, not a greatest one.
int ShortYear(int year) {
    int shortYear = year - 1900;
    if (shortYear >= 100) shortYear -= 100;
    return shortYear;
}

// Going through unsigned keeps the low bits of any value, negative ones included: 300 becomes 44
// and -1 becomes 255.
uint8_t Low8(int32_t value) { return static_cast<uint8_t>(static_cast<uint32_t>(value) & 0xFFu); }
uint16_t Low16(int32_t value) { return static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu); }

// A field read from exactly the characters first..first+length-1 (from 0).
int32_t Field(const char* text, size_t first, size_t length) { return ReadDecimal(text + first, length); }

size_t CountOf(const char* text, char c) {
    size_t count = 0;
    for (; *text != '\0'; ++text) count += *text == c ? 1 : 0;
    return count;
}

// Copies a trimmed text of at most DATE_PARSE_LENGTH characters into the
// parse buffer, one byte left in front for the digit of the shortened forms.
bool CopyForParsing(char* text, char (&copy)[DATE_PARSE_LENGTH + 2]) {
    TrimBlanks(text);
    const size_t length = std::strlen(text);
    if (length > DATE_PARSE_LENGTH) return false;
    // The two extra bytes of the buffer are the one in front and the terminator. The front byte
    // stays unset until a parser puts its 0 there.
    std::memcpy(copy + 1, text, length + 1);
    return true;
}

// The forms are written by these helpers into any buffer, so that the
// two-part forms need not go through (and overwrite) the buffers of the
// one-part forms.
void WriteDate(char* text, size_t size, const DatePart& date) {
    if (date.year == 0) {
        PrintCut(text, size, "%s", "__.__.____");
    } else {
        // Three-digit days or months can exceed the buffer: 255.255.65535 has 13 characters, and a
        // 12-byte buffer keeps 255.255.655.
        PrintCut(text, size, "%02i.%02i.%04i", date.day, date.month, date.year);
    }
}

void WriteTime(char* text, size_t size, const TimePart& time) {
    PrintCut(text, size, "%02i:%02i:%02i", time.hour, time.minute, time.second);
}

void WriteDateDigits(char* text, size_t size, const DatePart& date) {
    PrintCut(text, size, "%02i%02i%04i", date.day, date.month, date.year);
}

void WriteDateDigitsShort(char* text, size_t size, const DatePart& date) {
    PrintCut(text, size, "%02i%02i%02i", date.day, date.month, ShortYear(date.year));
}

void WriteDateSortable(char* text, size_t size, const DatePart& date) {
    PrintCut(text, size, "%04i%02i%02i", date.year, date.month, date.day);
}

void WriteTimeDigits(char* text, size_t size, const TimePart& time) {
    PrintCut(text, size, "%02i%02i%02i", time.hour, time.minute, time.second);
}

// A two-part form: each part as its one-part form would write it.
using PartWriter = void (*)(char*, size_t, const DatePart&);
// The pieces are built in local buffers, each cut to 11 characters on its own, before the format
// joins them. With the padded format two full pieces and two blanks make 24 characters, one more
// than fits, so the joined text can be cut again.
const char* WriteTwoParts(char (&text)[DATE_TIME_TEXT_SIZE], const char* format, PartWriter writeDate,
                          const DateTime& value, void (*writeTime)(char*, size_t, const TimePart&)) {
    char date[DATE_TEXT_SIZE];
    char time[DATE_TEXT_SIZE];
    writeDate(date, sizeof(date), value.datePart);
    writeTime(time, sizeof(time), value.timePart);
    PrintCut(text, sizeof(text), format, date, time);
    return text;
}

}  // namespace

// Two results needed at the same time must be copied: both calls return the same buffer, which
// then holds the later date.
const char* FormatDate(const DatePart* date) {
    static char text[DATE_TEXT_SIZE];
    WriteDate(text, sizeof(text), *date);
    return text;
}

const char* FormatTime(const TimePart* time) {
    static char text[DATE_TEXT_SIZE];
    WriteTime(text, sizeof(text), *time);
    return text;
}

const char* FormatDateTime(const DateTime* value) {
    static char text[DATE_TIME_TEXT_SIZE];
    return WriteTwoParts(text, "%10s  %8s", WriteDate, *value, WriteTime);
}

const char* FormatDateDigits(const DatePart* date) {
    static char text[DATE_TEXT_SIZE];
    WriteDateDigits(text, sizeof(text), *date);
    return text;
}

const char* FormatDateDigitsShort(const DatePart* date) {
    static char text[DATE_TEXT_SIZE];
    WriteDateDigitsShort(text, sizeof(text), *date);
    return text;
}

// With four-digit years, comparing these texts gives the same order as comparing the dates.
const char* FormatDateSortable(const DatePart* date) {
    static char text[DATE_TEXT_SIZE];
    WriteDateSortable(text, sizeof(text), *date);
    return text;
}

const char* FormatTimeDigits(const TimePart* time) {
    static char text[DATE_TEXT_SIZE];
    WriteTimeDigits(text, sizeof(text), *time);
    return text;
}

const char* FormatDateTimeDigits(const DateTime* value) {
    static char text[DATE_TIME_TEXT_SIZE];
    return WriteTwoParts(text, "%s%s", WriteDateDigits, *value, WriteTimeDigits);
}

// ParseDateTime takes this form back by its length of 12, but only years 1951 to 2050 survive the
// trip: 1940 is written as 40 and read as 2040.
const char* FormatDateTimeDigitsShort(const DateTime* value) {
    static char text[DATE_TIME_TEXT_SIZE];
    return WriteTwoParts(text, "%s%s", WriteDateDigitsShort, *value, WriteTimeDigits);
}

const char* FormatDateTimeStamp(const DateTime* value) {
    static char text[DATE_TIME_TEXT_SIZE];
    return WriteTwoParts(text, "%s%s", WriteDateSortable, *value, WriteTimeDigits);
}

bool ParseDate(DatePart* out, char* text) {
    std::memset(out, 0, sizeof(*out));
    char buffer[DATE_PARSE_LENGTH + 2];
    if (!CopyForParsing(text, buffer)) return false;
    char* copy = buffer + 1;
    DatePart date = {0, 0, 0};

    if (CountOf(copy, '.') == 2) {
        const char* firstPoint = std::strchr(copy, '.');
        const char* secondPoint = std::strchr(firstPoint + 1, '.');
        date.day = Low8(ReadDecimal(copy));
        date.month = Low8(ReadDecimal(firstPoint + 1));
        const uint16_t yearNumber = Low16(ReadDecimal(secondPoint + 1));
        // Must come before the two-digit rule, which would turn the year 0 of an empty date into
        // 2000. One zero among day and month is enough, and the other keeps its value: 5.0.0 gives
        // day 5, month 0, year 0.
        if ((date.day == 0 || date.month == 0) && yearNumber == 0) {
            *out = date;
            return true;
        }
        if (yearNumber >= 100) {
            date.year = yearNumber;
        } else if (yearNumber > 50) {
            date.year = static_cast<uint16_t>(1900 + yearNumber);
        } else {
            date.year = static_cast<uint16_t>(2000 + yearNumber);
        }
        *out = date;
        return true;
    }

    size_t length = std::strlen(copy);
    // Meant for a one-digit day with other separators: 1/12/2007 becomes 01/12/2007 by stepping
    // back into the spare front byte.
    if (length == 9) {
        *--copy = '0';
        length = 10;
    }
    switch (length) {
    case 6: {
        date.day = Low8(Field(copy, 0, 2));
        date.month = Low8(Field(copy, 2, 2));
        const int32_t shortYear = Field(copy, 4, 2);
        date.year = Low16(shortYear > 50 ? 1900 + shortYear : 2000 + shortYear);
        break;
    }
    case 8: {
        const int32_t lastFour = Field(copy, 4, 4);
        // The last four characters are either a year or month and day. Real month-and-day pairs
        // end at 1231, so 1900 separates the two: 24122007 ends in 2007 and is day first, 20071224
        // ends in 1224 and is year first. A day-first text with a year before 1900 is therefore
        // read as year first.
        if (lastFour >= 1900) {
            date.day = Low8(Field(copy, 0, 2));
            date.month = Low8(Field(copy, 2, 2));
            date.year = Low16(lastFour);
        } else {
            date.year = Low16(Field(copy, 0, 4));
            date.month = Low8(Field(copy, 4, 2));
            date.day = Low8(Field(copy, 6, 2));
        }
        break;
    }
    // Positions 2 and 5 are skipped unread, and the year is taken as written, without the
    // two-digit rule.
    case 10:
        date.day = Low8(Field(copy, 0, 2));
        date.month = Low8(Field(copy, 3, 2));
        date.year = Low16(Field(copy, 6, 4));
        break;
    default: return false;
    }
    *out = date;
    return true;
}

bool ParseTime(TimePart* out, char* text) {
    std::memset(out, 0, sizeof(*out));
    char buffer[DATE_PARSE_LENGTH + 2];
    if (!CopyForParsing(text, buffer)) return false;
    char* copy = buffer + 1;
    TimePart time = {0, 0, 0, 0};

    if (CountOf(copy, ':') == 2) {
        const char* firstColon = std::strchr(copy, ':');
        const char* secondColon = std::strchr(firstColon + 1, ':');
        time.hour = Low8(ReadDecimal(copy));
        time.minute = Low8(ReadDecimal(firstColon + 1));
        time.second = Low8(ReadDecimal(secondColon + 1));
        *out = time;
        return true;
    }

    size_t length = std::strlen(copy);
    // The same step as for dates: 9-05-03 becomes 09-05-03.
    if (length == 7) {
        *--copy = '0';
        length = 8;
    }
    switch (length) {
    case 6:
        time.hour = Low8(Field(copy, 0, 2));
        time.minute = Low8(Field(copy, 2, 2));
        time.second = Low8(Field(copy, 4, 2));
        break;
    case 8:
        time.hour = Low8(Field(copy, 0, 2));
        time.minute = Low8(Field(copy, 3, 2));
        time.second = Low8(Field(copy, 6, 2));
        break;
    default: return false;
    }
    *out = time;
    return true;
}

bool ParseDateTime(DateTime* out, const char* text) {
    std::memset(out, 0, sizeof(*out));
    const size_t length = std::strlen(text);
    // This limit is what keeps the copies below within their buffers.
    if (length > DATE_TIME_PARSE_LENGTH) return false;
    char dateText[DATE_TIME_PARSE_LENGTH + 1] = "";
    char timeText[DATE_TIME_PARSE_LENGTH + 1] = "";
    // The length decides before any blank is looked for, so a text of 12 or 14 characters is cut
    // six from its end even if a blank stands elsewhere.
    if (length == 12 || length == 14) {
        const size_t dateLength = length - 6;
        std::memcpy(dateText, text, dateLength);
        dateText[dateLength] = '\0';
        // Six digits and the terminator.
        std::memcpy(timeText, text + dateLength, 7);
    } else {
        // The first blank that follows something other than a blank.
        size_t split = 0;
        while (text[split] == ' ') ++split;
        while (text[split] != '\0' && text[split] != ' ') ++split;
        // Without such a blank both parts stay empty, and the check below refuses the text. A date
        // followed only by blanks ends there too, because its time is empty after trimming.
        if (text[split] == ' ') {
            std::memcpy(dateText, text, split);
            dateText[split] = '\0';
            std::memcpy(timeText, text + split, length - split + 1);
            TrimBlanks(dateText);
            TrimBlanks(timeText);
        }
    }
    // Parsed into a local value, so that a good date with a bad time does not reach the output.
    DateTime value;
    std::memset(&value, 0, sizeof(value));
    if (dateText[0] == '\0' || timeText[0] == '\0' || !ParseDate(&value.datePart, dateText) ||
        !ParseTime(&value.timePart, timeText)) {
        return false;
    }
    *out = value;
    return true;
}

}  // namespace quorva
