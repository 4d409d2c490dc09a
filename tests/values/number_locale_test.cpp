// The library's number texts are the same whatever locale the program has
// set: a German locale, whose decimal comma the C library's printf would
// use, changes none of them.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "support/under_wine.h"
#include "quorva/values/decimal_reader.h"
#include "quorva/values/money_amount.h"
#include "quorva/values/number_text.h"

namespace quorva {
namespace {

// Puts the process back into the locale it had, on every way out.
class LocaleGuard {
public:
    LocaleGuard() : saved_(std::setlocale(LC_ALL, nullptr)) {}
    ~LocaleGuard() { (void)std::setlocale(LC_ALL, saved_.c_str()); }
    LocaleGuard(const LocaleGuard&) = delete;
    LocaleGuard& operator=(const LocaleGuard&) = delete;

private:
    std::string saved_;
};

// Sets a German locale with a decimal comma; false when the system has none.
bool SetGermanLocale() {
    // Linux names, then those of the Windows C runtime.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "German_Germany.1252", "German"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && std::strcmp(std::localeconv()->decimal_point, ",") == 0) {
            return true;
        }
    }
    (void)std::setlocale(LC_ALL, "C");
    return false;
}

bool InContinuousIntegration() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && std::strcmp(ci, "true") == 0;
}

struct NumberCase {
    double value;
    int decimals;
    bool strip, blank;
    const char* text;
};

const NumberCase NUMBER_CASES[] = {
    {1234.5, 2, false, false, "1234.50"}, {1234.5, 3, true, false, "1234.5"},
    {1234.5, 3, true, true, "1234.5  "},  {-0.125, 3, false, false, "-0.125"},
    {1.25, -1, false, false, "1.250000"}, {1234567.891, 2, false, false, "1234567.89"},
    {2.0, 2, true, false, "2"},           {1e300, 2, false, false, "1.000000e+300"},
};

void ExpectTextsAsInTheCLocale(const char* locale) {
    for (const NumberCase& c : NUMBER_CASES) {
        EXPECT_STREQ(c.text, FormatNumber(c.value, c.decimals, c.strip, c.blank))
            << locale << ": " << c.text << " / " << c.decimals << " / " << c.strip << c.blank;
    }
    MoneyAmount amount;
    amount.Parse("1.234,56");
    EXPECT_EQ(123456, amount.ToCents()) << locale;
    EXPECT_STREQ("1.234,56", amount.Format()) << locale;
    amount.SetDouble(-9876.54);
    EXPECT_STREQ("-9.876,54", amount.Format()) << locale;
    EXPECT_EQ(1234567, ReadDecimal(" 1234567,89")) << locale;
}

TEST(NumberLocaleTest, TextsInTheCLocale) {
    LocaleGuard guard;
    ASSERT_NE(nullptr, std::setlocale(LC_ALL, "C"));
    ExpectTextsAsInTheCLocale("C");
}

TEST(NumberLocaleTest, TextsUnderAGermanLocaleKeepTheirPoint) {
    LocaleGuard guard;
    if (!SetGermanLocale()) {
        // The Windows C runtime under wine may lack the German tables; a
        // Linux test machine has them from scripts/install-deps.sh.
        if (InContinuousIntegration() && !testing::UnderWine()) {
            FAIL() << "no German locale (de_DE.UTF-8); scripts/install-deps.sh generates it";
        }
        GTEST_SKIP() << "no German locale with a decimal comma on this system (de_DE.UTF-8; install-deps.sh makes it)";
    }
    ExpectTextsAsInTheCLocale(std::setlocale(LC_ALL, nullptr));
}

}  // namespace
}  // namespace quorva
