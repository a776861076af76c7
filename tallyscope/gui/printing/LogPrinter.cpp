// SPDX-License-Identifier: GPL-3.0-or-later
#include "LogPrinter.h"

#include "BackgroundWork.h"
#include "LogView.h"
#include "PrintListing.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

namespace LogPrinter {

namespace {

using PrintListing::Line;
using PrintListing::Segment;

// Lays lines out down the pages and starts a new page when the next line
// does not fit. Long lines wrap at the right edge.
class PageWriter {
public:
    PageWriter(QPrinter& printer, QPainter& painter)
        : m_printer(printer)
        , m_painter(painter) {
        // Columns are padded with spaces: they line up only in a fixed-pitch face.
        m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        // The page area is the printer's whole paintable size in its device pixels, and every y
        // position and height in this class is in those units.
        m_font.setPointSize(12);
        m_area = QRect(0, 0, printer.width(), printer.height());
    }

    int page() const { return m_page; }

    // Starts a new page unless `needed` fits on this one; false when the
    // printer could not start one.
    bool makeRoomFor(int needed) {
        // With m_y at 0 the page is fresh, so even a line taller than the page is written there
        // instead of asking for new pages forever; for example, with a page 1000 high, m_y 950 and
        // 80 needed, 1030 exceeds 1000 and a new page starts.
        if (m_y == 0 || m_y + needed <= m_area.height())
            return true;
        // When the printer refuses a new page, m_page and m_y stay as they were and printLog stops
        // writing.
        if (!m_printer.newPage())
            return false;
        ++m_page;
        m_y = 0;
        return true;
    }

    void write(const Line& line) {
        const QRect bounds(0, m_y, m_area.width(), m_area.height());
        int x = 0;
        // Starting from the plain font's line spacing means a line with no segments still moves
        // down one line.
        int lineHeight = QFontMetrics(fontFor({}), &m_printer).lineSpacing();
        for (const Segment& segment : line) {
            const QFont font = fontFor(segment);
            m_painter.setFont(font);
            const QFontMetrics metrics(font, &m_printer);
            const QRect rest(bounds.left() + x, bounds.top(), bounds.width() - x, bounds.height());
            QRect used;
            m_painter.drawText(rest, kFlags, segment.text, &used);
            // Segments sit side by side: each starts where the previous one's advance in its own
            // font ended, so bold text takes its own width.
            x += metrics.horizontalAdvance(segment.text);
            // A segment that wraps onto two lines reports a taller used rectangle, and the next
            // line then starts below both.
            lineHeight = std::max(lineHeight, used.height());
        }
        m_y += lineHeight;
    }

    // The estimate joins the whole line's text in the plain font over the full page width, and is
    // at least one line spacing so an empty line still takes room.
    int height(const Line& line) const {
        const QFontMetrics metrics(fontFor({}), &m_printer);
        const QRect used = metrics.boundingRect(QRect(0, 0, m_area.width(), m_area.height()),
                                                kFlags, PrintListing::text(line));
        return std::max(used.height(), metrics.lineSpacing());
    }

private:
    // TextWrapAnywhere breaks inside words, so a long unbroken field still wraps at the right
    // edge.
    static constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere;

    // The font is made for the printer device so its metrics match the printer's resolution;
    // m_font stays plain and each segment styles its own copy.
    QFont fontFor(const Segment& segment) const {
        QFont font(m_font, &m_printer);
        font.setBold(segment.bold);
        font.setUnderline(segment.underline);
        return font;
    }

    QPrinter& m_printer;
    QPainter& m_painter;
    QFont m_font;
    QRect m_area;
    int m_y = 0;
    // Pages count from 1 while printLog's lastHeaderPage starts at 0, so the first page always
    // differs and gets a header.
    int m_page = 1;
};

// Drops a job the user stopped: nothing reaches the printer, and no part
// of a PDF file stays behind.
std::optional<QString> abortPrint(QPrinter& printer, QPainter& painter) {
    // The job is aborted before the painter ends, so ending does not finish the job.
    printer.abort();
    painter.end();
    if (printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty())
        QFile::remove(printer.outputFileName());
    // An empty reason marks a stop by the user, which printInBackground does not report as a
    // failure.
    return QString();
}

} // namespace

std::optional<QString> printLog(QPrinter& printer, const LogView& view, const Progress& progress) {
    printer.setDocName(QCoreApplication::translate("LogPrinter", "Linktally log"));
    QPainter painter;
    // When begin fails nothing has been drawn and there is no job to abort.
    if (!painter.begin(&printer))
        return QCoreApplication::translate("LogPrinter", "The printer could not be started.");
    PageWriter writer(printer, painter);
    // The totals go at the top of page 1 without page checks.
    for (const Line& line : PrintListing::totalsBlock(view))
        writer.write(line);

    // The header row starts every page that holds entries.
    int lastHeaderPage = 0;
    const Line header = PrintListing::headerRow();
    const int headerHeight = writer.height(header);
    bool pagesOk = true;
    const QList<qsizetype>& shown = view.shownIndexes();
    for (qsizetype printed = 0; printed < shown.size(); ++printed) {
        // Progress is asked before each entry with the count printed so far: for 3 entries it sees
        // (0,3), (1,3) and (2,3), never (3,3); an empty function is never asked.
        if (progress && !progress(printed, shown.size()))
            return abortPrint(printer, painter);
        const qsizetype index = shown[printed];
        const Line row = PrintListing::entryRow(view, index);
        // The header's height is counted while the current page has none yet, for example on page
        // 1 under the totals.
        const int needed =
            writer.height(row) + (writer.page() != lastHeaderPage ? headerHeight : 0);
        pagesOk = writer.makeRoomFor(needed);
        if (!pagesOk)
            break;
        // A page number changed by makeRoomFor means this entry opens a page, so the header goes
        // first.
        if (writer.page() != lastHeaderPage) {
            lastHeaderPage = writer.page();
            writer.write(header);
        }
        writer.write(row);
    }
    // end runs first so the job is closed even after a refused page, and any one of the three
    // conditions gives the message.
    if (!painter.end() || !pagesOk || printer.printerState() == QPrinter::Error)
        return QCoreApplication::translate("LogPrinter",
                                           "The listing could not be sent to the printer.");
    return std::nullopt;
}

void printToDefaultPrinter(QWidget* parent, const LogView& view, const ReportPrompts& prompts) {
    const QPrinterInfo defaultPrinter = QPrinterInfo::defaultPrinter();
    // Without a default printer nothing is started and the user only gets the warning.
    if (defaultPrinter.isNull()) {
        prompts.message(parent,
                        QCoreApplication::translate(
                            "LogPrinter", "There is no printer to print on. Set up a printer and "
                                          "make it the default one, then print again."),
                        QMessageBox::Warning);
        return;
    }
    // HighResolution prints at the printer's own resolution.
    QPrinter printer(defaultPrinter, QPrinter::HighResolution);
    printInBackground(parent, printer, view, prompts);
}

void printInBackground(QWidget* parent, QPrinter& printer, const LogView& view,
                       const ReportPrompts& prompts) {
    // The worker thread writes failure; run returns only after that thread has been waited for, so
    // reading it afterwards is ordered.
    std::optional<QString> failure;
    BackgroundWork::run(parent, QCoreApplication::translate("LogPrinter", "Printing the log..."),
                        BackgroundWork::Cancel::Offered, [&](BackgroundWork::Progress& work) {
                            failure =
                                printLog(printer, view, [&](qsizetype printed, qsizetype total) {
                                    work.report(printed, total);
                                    // Returning false makes printLog abort before the next entry.
                                    return !work.cancelled();
                                });
                        });
    // An empty reason is a cancel, so only a non-empty one is shown.
    if (failure && !failure->isEmpty())
        prompts.message(
            parent,
            QCoreApplication::translate("LogPrinter", "Unable to print the log: %1").arg(*failure),
            QMessageBox::Warning);
}

} // namespace LogPrinter
