#pragma once

// Splits the bytes of a plot file into commands: mnemonics, numbers, label text, PE's encoded
// characters, and the PCL and plotter escape sequences around or inside the HP-GL, which are
// skipped. It holds no more of the file than one number or one label, so that a file of any
// length is read in bounded memory.

#include "converter/HpglCommands.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace rastrex::hpgl {

class Lexer {
public:
    Lexer(State& s, Dispatcher& d) : s_(s), d_(d) {}

    void Feed(const char* data, std::size_t size);
    // The end of the file: a command still open is carried out.
    void End();

private:
    enum class Mode {
        Top,      // between commands
        Letter,   // the first letter of a mnemonic was read
        Params,   // numeric parameters
        Quoted,   // a quoted string inside the parameters
        Comment,  // CO: a quoted string, or text up to the terminator
        CommentText,
        Label,    // label text up to the terminator
        Encoded,  // PE data
        Char,     // the character argument of DT and SM
        Escape,   // after ESC
        EscDot,   // ESC . and the plotter instruction letter
        EscDotParams,
        EscPcl,    // ESC and a parameter character: group, values and parameter letters
        SkipBytes, // binary data announced by a PCL sequence
    };

    void Byte(unsigned char c);
    void Begin(int mnemonic);
    void EndNumber();
    void EndCommand();
    void Digit(unsigned char c);
    void Params(unsigned char c);
    void Escape(unsigned char c);
    const unsigned char* Pairs(const unsigned char* p, const unsigned char* end);

    State& s_;
    Dispatcher& d_;
    Mode mode_ = Mode::Top;
    bool pcl_ = false; // after ESC%0A: PCL text and commands, up to ESC%0B or ESC%1B
    char first_ = 0;
    // The number being read.
    bool numberOpen_ = false;
    bool numberNeg_ = false;
    bool numberFrac_ = false;
    bool numberDigits_ = false;
    double numberValue_ = 0;
    double fracScale_ = 1;
    bool labelOverflow_ = false;
    // PCL and plotter escapes.
    int escParamChar_ = 0;
    int escGroup_ = 0;
    std::string escValue_;
    std::uint64_t skipCount_ = 0;
    std::size_t escLength_ = 0;
};

} // namespace rastrex::hpgl
