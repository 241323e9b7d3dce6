/*
 * Works on the text of the print service's options file: one function puts options into a queue's
 * line and returns the whole text, the other returns a queue's options as a map. Both split a line
 * into tokens, where the first is the kind of line, the second the queue's name and the rest its
 * options. Both act on the first line whose queue name matches.
 */
#include "config/PrinterOptions.h"

#include <algorithm>
#include <sstream>
#include <vector>

namespace varko {

namespace {

// A line of the options file split at its blanks; quoted parts stay with their token.
std::vector<std::string> Tokens(const std::string& line)
{
    std::vector<std::string> tokens;
    std::string token;
    char quote = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // Quote marks and backslashes stay in the token, so it can be written back as it was read:
        // a="b c" d gives the tokens a="b c" and d. A backslash takes the next character with it,
        // so \" does not end the quoted part.
        if (quote) {
            token += c;
            if (c == '\\' && i + 1 < line.size())
                token += line[++i];
            else if (c == quote)
                quote = 0;
        } else if (c == ' ' || c == '\t') {
            if (!token.empty())
                tokens.push_back(std::move(token));
            token.clear();
        } else {
            token += c;
            if (c == '"' || c == '\'')
                quote = c;
            else if (c == '\\' && i + 1 < line.size())
                token += line[++i];
        }
    }
    if (!token.empty())
        tokens.push_back(std::move(token));
    return tokens;
}

std::string Key(const std::string& option)
{
    // A token without "=" is its own key, since find then gives npos and substr takes the whole
    // text.
    return option.substr(0, option.find('='));
}

std::string Option(const std::string& key, const std::string& value)
{
    if (value.find_first_of(" \t\"'\\") == std::string::npos)
        return key + "=" + value;
    // The value b "c becomes key="b \"c", which Tokens reads back as one token.
    std::string quoted = key + "=\"";
    for (char c : value) {
        if (c == '"' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// Queue names are compared without regard to case by the print service.
bool SameQueue(const std::string& a, const std::string& b)
{
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; };
    // The sizes are compared first because std::equal reads as many characters of b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return upper(x) == upper(y); });
}

} // namespace

std::string MergePrinterOptions(const std::string& file, const std::string& printer, const TPrinterOptions& options,
                                bool asDefault)
{
    // Used when the queue becomes the default or has no line yet; otherwise its line keeps its own
    // first word, so a Default line stays one.
    const std::string kind = asDefault ? "Default" : "Dest";
    std::vector<std::string> lines;
    std::stringstream in(file);
    std::string line;
    bool merged = false;
    while (std::getline(in, line)) {
        // getline cuts at the line feed only; a carriage return left here would end up inside the
        // last token.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::vector<std::string> tokens = Tokens(line);
        const bool queueLine = tokens.size() >= 2 && (tokens[0] == "Dest" || tokens[0] == "Default");
        const bool ours = !merged && queueLine && SameQueue(tokens[1], printer);
        if (!ours) {
            // There is one default printer: another queue's Default line becomes a Dest line.
            if (asDefault && queueLine && tokens[0] == "Default" && !SameQueue(tokens[1], printer))
                line.replace(0, 7, "Dest");
            lines.push_back(line);
            continue;
        }
        // The queue's line keeps the options not set here, in their order; the options set
        // here follow.
        std::string rebuilt = (asDefault ? kind : tokens[0]) + " " + tokens[1];
        // Appended piece by piece: " " + text here draws a false overlap warning from GCC 12.
        for (std::size_t i = 2; i < tokens.size(); ++i)
            if (!options.count(Key(tokens[i])))
                rebuilt.append(1, ' ').append(tokens[i]);
        for (const auto& [key, value] : options)
            rebuilt.append(1, ' ').append(Option(key, value));
        lines.push_back(rebuilt);
        merged = true;
    }
    // A queue without a line gets one at the end: Lab with sides=two and asDefault adds "Default
    // Lab sides=two".
    if (!merged) {
        std::string added = kind + " " + printer;
        for (const auto& [key, value] : options)
            added.append(1, ' ').append(Option(key, value));
        lines.push_back(added);
    }
    std::string out;
    for (const std::string& kept : lines)
        out += kept + "\n";
    return out;
}

TPrinterOptions KeptPrinterOptions(const std::string& file, const std::string& printer)
{
    TPrinterOptions kept;
    std::stringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        const std::vector<std::string> tokens = Tokens(line);
        if (tokens.size() < 2 || (tokens[0] != "Dest" && tokens[0] != "Default") || !SameQueue(tokens[1], printer))
            continue;
        // Options start at the third token. The first "=" divides key from value, so a=b=c gives a
        // the value b=c; tokens without one are skipped.
        for (std::size_t i = 2; i < tokens.size(); ++i)
            if (const std::size_t equals = tokens[i].find('='); equals != std::string::npos)
                kept[tokens[i].substr(0, equals)] = tokens[i].substr(equals + 1);
        break;
    }
    return kept;
}

} // namespace varko
