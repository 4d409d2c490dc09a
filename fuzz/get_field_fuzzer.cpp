// GetField and DecodeChrSequences against a plain model of the rules, and
// CountFields and CutAtSemicolon alongside.
#include <cstring>

#include "fuzz_input.h"
#include "quorva/values/decimal_reader.h"
#include "quorva/values/text_fields.h"

using namespace quorva;

namespace {

// A '(' inside an open group starts the group afresh and drops what was collected: "(a(CHR 65)"
// decodes to "A", without the "(a".
std::string ModelDecode(const std::string& text) {
    // The early return matters: the loop would turn "((a)" into "(a)", but a text without any
    // "(CHR " has to come back unchanged.
    if (text.find("(CHR ") == std::string::npos) return text;
    std::string result;
    std::string group;
    bool inGroup = false;
    for (char c : text) {
        if (c == '(') {
            group = "(";
            inGroup = true;
        } else if (inGroup) {
            group += c;
            if (c == ')') {
                inGroup = false;
                if (group.compare(0, 5, "(CHR ") == 0) {
                    // Six characters are not part of the number, the five of "(CHR " and the
                    // closing parenthesis: "(CHR 65)" has eight, which leaves "65".
                    const std::string number = group.substr(5, group.size() - 6);
                    const char code = static_cast<char>(ReadDecimal(number.c_str()));
                    // A zero character would end the C string, so the rest of the text is dropped
                    // as well.
                    if (code == '\0') return result;
                    result += code;
                } else {
                    result += group;
                }
            }
        } else {
            result += c;
        }
    }
    // A group that is never closed stays in the result as plain text.
    if (inGroup) result += group;
    return result;
}

// The count of separators passed is the number of the current field. A negative index matches no
// count, and one past the last field is never reached, so both give an empty text.
std::string ModelField(const std::string& text, int index, char separator) {
    std::string field;
    int count = 0;
    for (char c : text) {
        if (c == separator) {
            if (++count > index) break;
        } else if (count == index) {
            field += c;
        }
    }
    // The cut comes before the decoding, so a group that loses its closing parenthesis here stays
    // undecoded.
    if (field.size() > FIELD_TEXT_SIZE - 1) field.resize(FIELD_TEXT_SIZE - 1);
    return ModelDecode(field);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Input input(data, size);
    const int index = static_cast<int8_t>(input.Byte());
    const char separator = static_cast<char>(input.Byte());
    std::string text = input.Rest();
    text = text.c_str();  // up to the first zero byte, as the routines see it

    const std::vector<char> copy = fuzz::Terminated(text);
    const char* field = GetField(copy.data(), index, separator);
    FUZZ_CHECK(std::strlen(field) < FIELD_TEXT_SIZE);
    // The model is not compared for a zero separator; only the length check above applies then.
    if (separator != '\0') FUZZ_CHECK(ModelField(text, index, separator) == field);
    FUZZ_CHECK(text == copy.data());

    std::vector<char> decoded = fuzz::Terminated(text);
    DecodeChrSequences(decoded.data());
    FUZZ_CHECK(ModelDecode(text) == decoded.data());

    const int fields = CountFields(copy.data(), separator);
    // Any text that is not empty counts as at least one field, even when it holds no separator.
    FUZZ_CHECK(text.empty() ? fields == 0 : fields >= 1);

    std::vector<char> cut = fuzz::Terminated(text);
    CutAtSemicolon(cut.data());
    // Without a semicolon find gives npos, and substr then takes the whole text.
    FUZZ_CHECK(text.substr(0, text.find(';')) == cut.data());
    return 0;
}
