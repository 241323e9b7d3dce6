#pragma once

#include "dialogs/OptionDialog.h"
#include "options/Pens.h"

namespace varko {

// "Pen Configuration" (101): colour, width, shade and opacity of the 40 pens, and the three
// pen switches built from them on OK. The steppers walk lists, not numbers.
class TPensDialog : public TOptionDialog {
    Q_OBJECT
public:
    TPensDialog(QWidget* parent, TSettings& settings);

protected:
    void Setup() override;
    void Apply() override;
    bool CancelWork() override;

private:
    TPenRecord& CurrentPen();
    void ShowCurrentPen();
    void Step(std::int16_t TPenRecord::*field, int count, int scrollCode);
    void SetOpacity(bool opaque);
    void ResetAll(const char* caption, const char* question, void (*reset)(TPenTable&));

    bool changed_ = false;
};

} // namespace varko
