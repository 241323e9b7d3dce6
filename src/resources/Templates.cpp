#include "resources/Resources.h"

#include "resources/TemplateAbout.h"
#include "resources/TemplateAutoPlot.h"
#include "resources/TemplateColorProcessing.h"
#include "resources/TemplateCommandLine.h"
#include "resources/TemplateConfirm.h"
#include "resources/TemplateControlCodes.h"
#include "resources/TemplateCopies.h"
#include "resources/TemplateFileDialogs.h"
#include "resources/TemplateMagnify.h"
#include "resources/TemplateMargins.h"
#include "resources/TemplateMiscPlotter.h"
#include "resources/TemplateMultipliers.h"
#include "resources/TemplateOptionalResolution.h"
#include "resources/TemplateOrigin.h"
#include "resources/TemplatePage.h"
#include "resources/TemplatePens.h"
#include "resources/TemplatePortDelay.h"
#include "resources/TemplateReady.h"
#include "resources/TemplateSvgaMode.h"
#include "resources/TemplateTiling.h"

#include <utility>

namespace varko {

namespace {

// Help context numbers of the dialogs' Help buttons, by template number.
constexpr std::pair<int, int> HelpContexts[] = {
    {105, 2},   // "Select Page Number"
    {700, 3},   // "Plot Multipliers"
    {701, 4},   // "Enter Printer / Plotter Control Codes"
    {702, 5},   // "Set Plot Magnification"
    {100, 6},   // "Print / Plot Origin"
    {101, 7},   // "Pen Configuration"
    {704, 8},   // "Set Windows / Margins"
    {107, 9},   // "Tiling"
    {703, 10},  // "Number of Copies "
    {705, 11},  // "Miscellaneous Plotter Settings"
    {744, 12},  // "Varko Confirmations"
    {751, 18},  // "About Varko"
    {740, 22},  // "Current AutoPlot Parameters"
    {764, 24},  // "Optional Output Resolution"
    {762, 25},  // "Color Processing"
    {631, 28},  // "Printer Port Delay"
    {767, 30},  // "RastrexW Command Line"
    {768, 31},  // "Ready to go"
    {770, 32},  // "AutoPlot Ready"
    {769, 33},  // "SVGA Display Mode"
};

} // namespace

int HelpContextForTemplate(int id)
{
    for (const auto& [templateId, context] : HelpContexts) {
        if (templateId == id)
            return context;
    }
    return 0;
}

const std::vector<const DialogTemplate*>& DialogTemplates()
{
    static const std::vector<const DialogTemplate*> all{
        &AboutTemplate(),
        &AutoPlotTemplate(),
        &AutoPlotReadyTemplate(),
        &ColorProcessingTemplate(),
        &CommandLineTemplate(),
        &ConfirmTemplate(),
        &ControlCodesTemplate(),
        &CopiesTemplate(),
        &FileOpenTemplate(),
        &FileSaveTemplate(),
        &MagnifyTemplate(),
        &MarginsTemplate(),
        &MiscPlotterTemplate(),
        &MultipliersTemplate(),
        &OptionalResolutionTemplate(),
        &OriginTemplate(),
        &PageTemplate(),
        &PensTemplate(),
        &PortDelayTemplate(),
        &ReadyTemplate(),
        &SvgaModeTemplate(),
        &TilingTemplate(),
    };
    return all;
}

const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate* t : DialogTemplates())
        if (t->id == id)
            return t;
    return nullptr;
}

} // namespace varko
