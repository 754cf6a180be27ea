#pragma once

#include <clocale>
#include <cstdio>
#include <locale>
#include <string>

/*  Switches the process to a decimal-comma locale for the life of the object: the C library's
    numeric locale (what printf and strtod follow) to German, and the global C++ locale to one
    whose decimal point is a comma. Hosts run plug-ins in such locales. `active()` tells whether
    the machine has the C locale (scripts/setup.sh generates de_DE.UTF-8); a test that asserts
    it also checks `printfHalf()`, which shows that a locale-dependent formatter would be caught. */
class ScopedCommaLocale
{
public:
    ScopedCommaLocale()
        : previousCpp (std::locale::global (std::locale (std::locale::classic(), new Comma))),
          previousC (std::setlocale (LC_NUMERIC, nullptr))
    {
        // The last is the Windows C library's name for the same locale.
        switched = std::setlocale (LC_NUMERIC, "de_DE.UTF-8") != nullptr
                   || std::setlocale (LC_NUMERIC, "de_DE.utf8") != nullptr
                   || std::setlocale (LC_NUMERIC, "German_Germany.1252") != nullptr;
    }

    ~ScopedCommaLocale()
    {
        std::setlocale (LC_NUMERIC, previousC.c_str());
        std::locale::global (previousCpp);
    }

    bool active() const noexcept { return switched; }

    static std::string printfHalf()
    {
        char text[16];
        std::snprintf (text, sizeof (text), "%g", 0.5);
        return text;
    }

    ScopedCommaLocale (const ScopedCommaLocale&) = delete;
    ScopedCommaLocale& operator= (const ScopedCommaLocale&) = delete;

private:
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };

    std::locale previousCpp;
    std::string previousC;
    bool switched = false;
};
