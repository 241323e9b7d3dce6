/*
 * Checks a dialog template as plain data, before its controls are made. TemplateProblems goes
 * through the controls once for faults that show in a control alone or against those before it,
 * then once more for each group box, and collects the sentences instead of stopping at the first.
 * CreateControls ends the program with the first sentence, so the order of the checks decides
 * which fault is named there.
 */
#include "platform/Template.h"

#include <map>
#include <string>

namespace varko {

namespace {

bool Decorative(ControlKind kind)
{
    return kind == ControlKind::Frame || kind == ControlKind::HorizontalLine;
}

std::string Named(const TControlSpec& spec)
{
    return "control " + std::to_string(spec.id) + (spec.text && *spec.text ? std::string(" \"") + spec.text + "\"" : "");
}

bool Inside(const TControlSpec& inner, const TControlSpec& outer)
{
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.cx <= outer.x + outer.cx &&
           inner.y + inner.cy <= outer.y + outer.cy;
}

// Rectangles that only touch do not overlap: one that ends at x 60 is clear of one that starts
// there.
bool Overlaps(const TControlSpec& a, const TControlSpec& b)
{
    return a.x < b.x + b.cx && b.x < a.x + a.cx && a.y < b.y + b.cy && b.y < a.y + a.cy;
}

} // namespace

std::uint32_t HonouredStyles(ControlKind kind)
{
    // StyleMultiSelect is in none of the sets below, so every kind refuses it.
    const std::uint32_t everyKind = StyleTabStop | StyleGroup | StyleDisabled;
    switch (kind) {
    case ControlKind::Edit:
        return everyKind | StyleBorder | StyleCentre | StyleRight | StyleReadOnly | StyleAutoHScroll |
               StyleLowerCase;
    case ControlKind::ListBox:
        return everyKind | StyleBorder | StyleSorted | StyleVScroll | StyleHScroll;
    case ControlKind::PushButton:
        return everyKind | StyleDefault;
    case ControlKind::Static:
        return everyKind | StyleCentre | StyleRight;
    case ControlKind::CheckBox:
    case ControlKind::RadioButton:
    case ControlKind::ScrollBar:
    case ControlKind::GroupBox:
        return everyKind;
    case ControlKind::Frame:
    case ControlKind::HorizontalLine:
    case ControlKind::Icon:
    case ControlKind::Bitmap:
        return StyleNone;
    }
    return StyleNone;
}

std::vector<std::string> TemplateProblems(const TDialogTemplate& t)
{
    std::vector<std::string> problems;
    if (t.cx <= 0 || t.cy <= 0)
        problems.push_back("the template has no size");

    std::map<int, const TControlSpec*> controls; // the addressable control of each id
    bool inGroup = false;
    for (const TControlSpec& spec : t.controls) {
        // A check box with StyleTabStop and StyleBorder (1 + 2) is reported with the bit left
        // over, 2.
        if (const std::uint32_t refused = spec.style & ~HonouredStyles(spec.kind))
            problems.push_back(Named(spec) + " asks for style bits the layer does not honour (" +
                               std::to_string(refused) + ")");
        // One unit of overhang is allowed on each side: in a dialog 100 wide a control may end at
        // 101, not at 102.
        if (spec.cx <= 0 || spec.cy <= 0)
            problems.push_back(Named(spec) + " has no rectangle");
        else if (spec.x + spec.cx > t.cx + 1 || spec.y + spec.cy > t.cy + 1 || spec.x < -1 || spec.y < -1)
            problems.push_back(Named(spec) + " lies outside the dialog");
        if (spec.limit != 0 && spec.kind != ControlKind::Edit)
            problems.push_back(Named(spec) + " has a text limit but is no edit");
        // Comes before the radio button test, so a radio button that carries StyleGroup itself may
        // open the group.
        if (spec.style & StyleGroup)
            inGroup = true;
        if (spec.kind == ControlKind::RadioButton && !inGroup)
            problems.push_back(Named(spec) + " is a radio button before any group starts");
        if (spec.id == -1 || Decorative(spec.kind))
            continue;
        // The map keeps the first control of an id and each further one is reported: three with id
        // 7 give two sentences.
        if (!controls.emplace(spec.id, &spec).second)
            problems.push_back("two controls have the id " + std::to_string(spec.id));
    }

    // A group box holds the controls drawn over it.
    for (const TControlSpec& box : t.controls) {
        if (box.kind != ControlKind::GroupBox)
            continue;
        // Only a partial overlap is a fault. In a box from x 10 to 60, a control from 50 to 70 at
        // the same height sticks out; one from 60 on merely stands beside it.
        for (const TControlSpec& spec : t.controls)
            if (&spec != &box && !Decorative(spec.kind) && spec.kind != ControlKind::GroupBox &&
                Overlaps(spec, box) && !Inside(spec, box))
                problems.push_back(Named(spec) + " sticks out of the group box \"" +
                                   (box.text ? box.text : "") + "\"");
    }
    return problems;
}

} // namespace varko
