/*
 * Gathers the addresses of the templates returned by the resource headers' accessor functions into
 * one list, so that a suite can loop over the dialogs instead of naming each one.
 */
#pragma once

// Every dialog template of Varko's resources (the main window's TAMRO is not a dialog), for the
// suites that look at all of them.

#include "resources/About.h"
#include "resources/AutoPlotParameters.h"
#include "resources/ColorProcessing.h"
#include "resources/CommandLine.h"
#include "resources/Confirmations.h"
#include "resources/ControlCodes.h"
#include "resources/Copies.h"
#include "resources/FileName.h"
#include "resources/Magnify.h"
#include "resources/Margins.h"
#include "resources/MiscPlotter.h"
#include "resources/Multipliers.h"
#include "resources/OptionalResolution.h"
#include "resources/Origin.h"
#include "resources/Page.h"
#include "resources/Pens.h"
#include "resources/PortDelay.h"
#include "resources/Ready.h"
#include "resources/SvgaMode.h"
#include "resources/Tiling.h"

#include <vector>

namespace varko::test {

// The vector is built on the first call and later calls return the same one; being inline, the
// function shares that one list among all the test sources of a program that include it.
inline const std::vector<const TDialogTemplate*>& AllDialogTemplates()
{
    // Only addresses are kept, so each accessor has to return a reference to an object that
    // outlives the list. Nothing registers itself: a new template needs its include above and its
    // entry here, or the loops pass over it without a failure.
    static const std::vector<const TDialogTemplate*> all{
        &AboutTemplate(),
        &AutoPlotParametersTemplate(),
        &AutoPlotReadyTemplate(),
        &ColorProcessingTemplate(),
        &CommandLineTemplate(),
        &ConfirmationsTemplate(),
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

} // namespace varko::test
