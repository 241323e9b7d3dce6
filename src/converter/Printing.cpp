/*
 * Prints a picture through Qt, on a print queue or into a PDF file. One function picks and sets up
 * the printer, then hands it to the other, which lays the sheets out on its paper and paints them
 * one by one. The setup has to come first, because the layout reads the paper size and the
 * resolution back from the printer. Both return an error text, empty on success.
 */
#include "converter/Printing.h"

#include "converter/Destination.h"
#include "converter/Devices.h"
#include "converter/QtPainting.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace rastrex {

bool PrintsInColour(const Picture& picture, const Switches& switches)
{
    return UsesColour(picture, ResolveStyle(picture, RenderOptionsFrom(switches).pens, false, 300));
}

std::string PrintPages(QPrinter& printer, const Picture& picture, const Switches& s, int first, int last)
{
    // Puts the origin at the paper's corner instead of the printable area's, to match the full
    // rectangle the sheets are laid out on.
    printer.setFullPage(true);
    const QRectF paper = printer.pageLayout().fullRect(QPageLayout::Inch);
    const RenderOptions options = RenderOptionsFrom(s);
    std::vector<Sheet> sheets;
    for (const Sheet& sheet : Sheets(picture, options, PageMode::Paper, 1, paper.width(), paper.height())) {
        // A sheet points into the picture's own pages, so the difference of the pointers is its
        // 0-based page number.
        const std::ptrdiff_t page = sheet.page - picture.pages.data();
        if (page >= first && page <= last)
            sheets.push_back(sheet);
    }
    if (sheets.empty())
        return "the plot file holds no picture";
    const double dpi = printer.resolution();
    Style style = ResolveStyle(picture, options.pens, false, dpi);
    // No floor in pixels: thin pens keep their width in mm.
    style.minWidthPx = 0;
    QPainter painter;
    if (!painter.begin(&printer))
        return "the printer cannot be opened";
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        // Beginning the painter already opened the first page, so a new one is asked for only
        // between sheets.
        if (i > 0 && !printer.newPage())
            return "the printer refused a new page";
        // Keeps one sheet's clip from cutting the next.
        painter.save();
        painter.setClipRect(QRectF(sheets[i].place.windowX * dpi, sheets[i].place.windowY * dpi,
                                   sheets[i].place.windowW * dpi, sheets[i].place.windowH * dpi));
        PaintPage(painter, *sheets[i].page, style, sheets[i].place.toPage * Transform::Scale(dpi, dpi), dpi / 25.4);
        painter.restore();
    }
    if (!painter.end())
        return "printing failed";
    return {};
}

std::string PrintPicture(const Picture& picture, const Switches& s, const std::string& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QString::fromStdString(file));
    const Destination& d = s.destination;
    if (d.kind == DestinationKind::File || d.kind == DestinationKind::AppendFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(d.file));
    } else {
        const PrintQueue queue = FindQueue(d);
        if (queue.name.empty())
            return queue.error;
        printer.setPrinterName(QString::fromStdString(queue.name));
        if (!printer.isValid())
            return "the printer " + queue.name + " cannot be used";
        // The paper the user chose in the printer's own setup for this queue
        // (kept by the print service); a printer object otherwise starts from its own default.
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(queue.name));
        if (!info.isNull() && info.defaultPageSize().isValid())
            printer.setPageSize(info.defaultPageSize());
    }
    // The printer makes the copies, at least one; PrintPages lays each sheet out once, so they
    // don't multiply.
    printer.setCopyCount(std::max(1, s.copies));
    printer.setColorMode(PrintsInColour(picture, s) ? QPrinter::Color : QPrinter::GrayScale);
    return PrintPages(printer, picture, s, 0, int(picture.pages.size()) - 1);
}

} // namespace rastrex
