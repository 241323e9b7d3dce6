/*
 * Gathers the dialog templates into one list and finds a template in it by number. The list holds
 * pointers to the objects the template functions return, not copies.
 */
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

namespace varko {

// A new dialog must be added here, or FindDialogTemplate won't find it. The main window's
// template, number 0, is not in the list.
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

// Searches in list order and returns the first match, so numbers must be unique: 770 is found at
// the third entry, and a later entry with the same number would never be reached.
const DialogTemplate* FindDialogTemplate(int id)
{
    for (const DialogTemplate* t : DialogTemplates())
        if (t->id == id)
            return t;
    // An unknown number gives null, so callers must check before using the result.
    return nullptr;
}

} // namespace varko
