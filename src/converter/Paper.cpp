/*
 * Turns a medium's name or the locale into a sheet size in inches. PaperOfMedium takes the first
 * entry of a list, tries a small table of names and otherwise has SizeOf parse the measurements at
 * the end of a self-describing name; LocalePaper chooses between Letter and A4 from the
 * environment.
 */
#include "converter/Paper.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace rastrex {
namespace {

std::string Lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// "210x297mm", "8.5x11in": the size a self-describing name ends in.
std::optional<Paper> SizeOf(const std::string& text)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos || x == 0)
        return std::nullopt;
    char* end = nullptr;
    const double w = std::strtod(text.c_str(), &end);
    // The first number must end exactly at the 'x', so "8.5 x11in" with its space is rejected.
    if (end != text.c_str() + x)
        return std::nullopt;
    const double h = std::strtod(text.c_str() + x + 1, &end);
    const std::string unit = end;
    const double perInch = unit == "mm" ? 25.4 : unit == "in" ? 1.0 : 0.0;
    if (perInch == 0 || !(w > 0) || !(h > 0))
        return std::nullopt;
    Paper p;
    // The shorter side becomes the width, so "297x210mm" also gives a portrait sheet of about 8.27
    // by 11.69 inches.
    p.width = std::min(w, h) / perInch;
    p.height = std::max(w, h) / perInch;
    p.name = text;
    return p;
}

} // namespace

Paper A4Paper()
{
    return Paper{};
}

Paper LetterPaper()
{
    return Paper{8.5, 11.0, "Letter"};
}

Paper LocalePaper()
{
    std::string locale;
    for (const char* name : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const char* v = std::getenv(name);
        // A variable that is set but empty counts as unset, and the next one is tried.
        if (v && *v) {
            locale = v;
            break;
        }
    }
    // language_TERRITORY.codeset@modifier
    const std::size_t under = locale.find('_');
    // "en_US.UTF-8" gives "US" and so Letter; "C" has no underscore, gives an empty territory and
    // ends at A4.
    const std::string territory = under == std::string::npos ? "" : locale.substr(under + 1, 2);
    return territory == "US" || territory == "CA" ? LetterPaper() : A4Paper();
}

std::optional<Paper> PaperOfMedium(const std::string& medium)
{
    const std::string first = Lower(medium.substr(0, medium.find(',')));
    struct Named {
        const char* name;
        double w, h; // inches
    };
    static const Named names[] = {
        {"a4", 8.27, 11.69},  {"letter", 8.5, 11.0}, {"legal", 8.5, 14.0}, {"a3", 11.69, 16.54},
        {"a5", 5.83, 8.27},   {"tabloid", 11.0, 17.0}, {"ledger", 11.0, 17.0}, {"b5", 6.93, 9.84},
    };
    for (const Named& n : names)
        if (first == n.name)
            return Paper{n.w, n.h, medium.substr(0, medium.find(','))};
    // Self-describing names: class_name_WxHunit.
    const std::size_t last = first.rfind('_');
    if (last != std::string::npos && std::count(first.begin(), first.end(), '_') >= 2)
        return SizeOf(first.substr(last + 1));
    return std::nullopt;
}

} // namespace rastrex
