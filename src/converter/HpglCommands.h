#pragma once

// The reader's table of commands: for each mnemonic how its parameters are read, what runs at
// its start and at its end, and what it does to the line's dash pattern. The table itself is
// in HpglReader.cpp; the handlers are in the file of their family.

#include "converter/HpglState.h"

#include <cstdint>

namespace rastrex::hpgl {

using Handler = void (*)(State&);
// A command's character argument (DT's terminator, SM's symbol): true when taken, and the
// numbers that may follow are read; false ends the command there.
using CharHandler = bool (*)(State&, unsigned char);

// How a command's parameters are read.
enum class Args : std::uint8_t {
    Numbers, // numbers (a quoted string among them is skipped) up to the next command
    Pairs,   // coordinate pairs, each carried out as it comes (PA, PD, PU, PR)
    Label,   // text up to the label terminator (LB, BL)
    Encoded, // PE's characters up to its ';'
    Char,    // one character, then numbers (DT, SM)
    Comment, // a quoted string, or text up to the terminator (CO)
};

// What a command does to the picture.
enum class Effect : std::uint8_t {
    Drawn,    // carried out
    Nothing,  // understood, and there is nothing to draw (status, output, digitizing, media)
    NotDrawn, // understood, and what it asks is not drawn: counted for the summary
};

struct Command {
    char name[3];
    Args args = Args::Numbers;
    Handler begin = nullptr; // at the mnemonic
    Handler end = nullptr;   // with the parameters
    CharHandler character = nullptr;
    bool restartsDash = false; // the line's dash pattern starts afresh
    bool ownPattern = false;   // draws with a pattern of its own, then leaves the line's where it was
    Effect effect = Effect::Drawn;
};

// The command of a mnemonic, or null for one the reader does not know.
const Command* FindCommand(int mnemonic);

// Hands each command its parameters as the lexer reads them, and runs its handlers
// (HpglReader.cpp).
class Dispatcher {
public:
    explicit Dispatcher(State& s) : s_(s) {}

    // A command starts: how its parameters are to be read.
    Args Begin(int mnemonic);
    void Number(double v)
    {
        v = Clamp(v);
        if (pairs_) {
            if (!pendingX_) {
                heldX_ = v;
                pendingX_ = true;
            } else {
                pendingX_ = false;
                s_.Pair(heldX_, v);
            }
            return;
        }
        if (s_.params.size() < MaxParams)
            s_.params.push_back(v);
        else
            bad_ = true;
    }
    // Whether the next two numbers are a coordinate pair of PA, PD, PU or PR, and the pair
    // itself, as Number would hand it on.
    bool TakesPair() const { return pairs_ && !pendingX_; }
    void Pair(double x, double y) { s_.Pair(Clamp(x), Clamp(y)); }
    // The same for a pair of whole numbers within 2^30, which Clamp leaves as they are.
    void WholePair(double x, double y)
    {
        if (plain_) {
            s_.PlainPair(x, y);
            return;
        }
        s_.Pair(x, y);
        // A pen's ink is found as it first draws: the rest of the command may be plain.
        if (retryPlain_) {
            retryPlain_ = false;
            plain_ = s_.BeginPlainPairs();
        }
    }
    void BadParameters() { bad_ = true; }
    bool TakeChar(unsigned char c) { return command_ && command_->character && command_->character(s_, c); }
    // The command is complete: its terminator, the next command or the end of the file. A
    // plain PA, PD or PU whose parameters were all pairs has nothing left to do.
    void End()
    {
        if (!(plain_ && !bad_ && !pendingX_))
            Complete();
    }

private:
    void Complete();
    static constexpr std::size_t MaxParams = 4096;
    State& s_;
    const Command* command_ = nullptr;
    bool pairs_ = false;
    bool plain_ = false; // a command of pairs whose whole-number pairs take State::PlainPair
    bool retryPlain_ = false; // PA, PD or PU not plain as it began, asked again after a pair
    bool bad_ = false;
    bool pendingX_ = false;
    double heldX_ = 0;
};

// Vectors and polygons (HpglVectors.cpp).
void PenUp(State& s);
void PenDown(State& s);
void PlotAbsolute(State& s);
void PlotRelative(State& s);
void BeginEncoded(State& s);
void EndEncodedCommand(State& s);
void Circle(State& s);
void ArcCentred(State& s);
void ArcThreePoint(State& s);
void Bezier(State& s);
void Rectangle(State& s);
void Wedge(State& s);
void PolygonMode(State& s);
void FillPolygon(State& s);
void EdgePolygon(State& s);
void FillTypeCommand(State& s);
void Tick(State& s);
void TickLength(State& s);

// Labels and characters (HpglLabels.cpp).
void Label(State& s);
void BufferLabel(State& s);
void PrintBuffer(State& s);
bool LabelTerminator(State& s, unsigned char c);
void TerminatorMode(State& s);
bool SymbolMode(State& s, unsigned char c);
void DirectionCommand(State& s);
void AbsoluteSize(State& s);
void RelativeSize(State& s);
void Slant(State& s);
void ExtraSpace(State& s);
void LabelOrigin(State& s);
void CharacterPlot(State& s);
void TextPath(State& s);
void CharacterSet(State& s);
void FontDefinition(State& s);
void SelectStandard(State& s);
void SelectAlternate(State& s);

// Configuration and status (HpglConfig.cpp).
void Initialize(State& s);
void DefaultValues(State& s);
void SelectPen(State& s);
void LineTypeCommand(State& s);
void UserLineType(State& s);
void LineAttributes(State& s);
void PenWidth(State& s);
void WidthUnits(State& s);
void PenColour(State& s);
void NumberOfPens(State& s);
void ColourRange(State& s);
void ChordTolerance(State& s);
void NotDrawnUnlessZero(State& s);
void InputP1P2(State& s);
void InputRelative(State& s);
void Scale(State& s);
void InputWindow(State& s);
void Rotate(State& s);
void PlotSize(State& s);
void AdvancePage(State& s);

} // namespace rastrex::hpgl
