#include "converter/FailureBox.h"

#include <QMessageBox>

namespace rastrex {

std::string FailureTitle(const std::string& file)
{
    return "rastrexw - " + file; // as the display window names its plot file
}

void ShowFailure(const std::string& file, const std::string& text)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(FailureTitle(file)), QString::fromStdString(text),
                    QMessageBox::Ok);
    box.exec();
}

} // namespace rastrex
