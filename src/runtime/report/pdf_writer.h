#pragma once

#include <QIODevice>

#include "runtime/report/page.h"

// Composed pages written as a PDF of their own making: each text one string
// of glyphs in a font embedded once, each rule one path. A list report of
// thousands of pages writes several times faster and smaller so than
// through a painter, which places every glyph on its own. Texts, boxes and
// lines stand exactly where the painter would draw them; the blank's
// picture is never written.
namespace PdfWriter {

enum class Result {
    Written,
    // A font cannot be embedded so (not TrueType outlines, a style the
    // face lacks) or lacks a character: the caller draws the pages instead.
    Unsupported,
    Failed,  // the device refused a write
};

Result write(const ReportDocument& document, QIODevice& out);

}  // namespace PdfWriter
