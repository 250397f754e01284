/*
 * Shows a composed report one page at a time, and prints it or saves it as PDF. PreviewState holds
 * the page and zoom; every navigation and zoom action changes it and then calls refresh. refresh
 * updates the page box and zoom label and renders the current page at a resolution taken from the
 * screen's dpi, the zoom and the device pixel ratio. Printing runs through a non-modal print
 * dialog whose acceptance leads to checkMarginsAndPrint, which may put a warning before printNow.
 * Saving runs through a non-modal file dialog to savePdf. The QPrinter is owned by the widget and
 * reused by each print dialog it opens.
 */
#include "runtime/report/report_preview.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "runtime/report/page_renderer.h"
#include "runtime/report/printable_area.h"
#include "runtime/report/station_printer.h"

namespace {

constexpr double kMmPerInch = 25.4;

}  // namespace

// state_ is built from document_ after the move; this works because document_ is declared, and so
// initialised, before state_.
ReportPreview::ReportPreview(ReportDocument document, QWidget* parent)
    : QWidget(parent),
      document_(std::move(document)),
      state_(document_.pageCount()),
      printer_(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    StationPrinter::select(*printer_);  // without one the print dialog lists them
    // Closing destroys the preview together with its document and printer.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Предварительный просмотр: %1").arg(document_.title));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeToolBar());

    sheet_ = new QLabel;
    sheet_->setObjectName(QStringLiteral("sheet"));
    scroll_ = new QScrollArea;
    scroll_->setBackgroundRole(QPalette::Dark);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(sheet_);
    layout->addWidget(scroll_, 1);

    setWindowState(Qt::WindowMaximized);
    // refresh uses pageBox_ and zoomLabel_, so it must come after makeToolBar has made them.
    refresh();
}

// Defined here, where QPrinter is complete, because the header only declares it and the unique_ptr
// must delete it.
ReportPreview::~ReportPreview() = default;

QWidget* ReportPreview::makeToolBar() {
    auto* bar = new QToolBar;
    bar->setObjectName(QStringLiteral("toolbar"));
    QAction* print = addAction(bar, QStringLiteral("print"), QStringLiteral("Печать"),
                               [this] { openPrintDialog(); });
    print->setShortcut(QKeySequence::Print);
    addAction(bar, QStringLiteral("savePdf"), QStringLiteral("Сохранить в PDF"),
              [this] { openPdfDialog(); });
    bar->addSeparator();

    addAction(bar, QStringLiteral("firstPage"), QStringLiteral("«"), [this] {
        showPage(0);
    })->setToolTip(QStringLiteral("Первая страница"));
    addAction(bar, QStringLiteral("previousPage"), QStringLiteral("‹"), [this] {
        showPage(state_.page() - 1);
    })->setShortcut(QKeySequence::MoveToPreviousPage);
    pageBox_ = new QSpinBox;
    pageBox_->setObjectName(QStringLiteral("page"));
    // At least 1, so an empty document still gives the box a valid range; its suffix then reads
    // "из 0".
    pageBox_->setRange(1, std::max(state_.pageCount(), 1));
    pageBox_->setPrefix(QStringLiteral("Страница "));
    pageBox_->setSuffix(QStringLiteral(" из %1").arg(state_.pageCount()));
    // The box counts pages from 1, the state from 0.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int page) { showPage(page - 1); });
    bar->addWidget(pageBox_);
    addAction(bar, QStringLiteral("nextPage"), QStringLiteral("›"), [this] {
        showPage(state_.page() + 1);
    })->setShortcut(QKeySequence::MoveToNextPage);
    addAction(bar, QStringLiteral("lastPage"), QStringLiteral("»"), [this] {
        showPage(state_.pageCount() - 1);
    })->setToolTip(QStringLiteral("Последняя страница"));
    bar->addSeparator();

    addAction(bar, QStringLiteral("zoomOut"), QStringLiteral("−"), [this] {
        state_.zoomOut();
        refresh();
    })->setShortcut(QKeySequence::ZoomOut);
    zoomLabel_ = new QLabel;
    zoomLabel_->setObjectName(QStringLiteral("zoom"));
    // Sized for "400 %", so the label keeps its width while the zoom text changes.
    zoomLabel_->setMinimumWidth(
        zoomLabel_->fontMetrics().horizontalAdvance(QStringLiteral("400 %")));
    zoomLabel_->setAlignment(Qt::AlignCenter);
    bar->addWidget(zoomLabel_);
    addAction(bar, QStringLiteral("zoomIn"), QStringLiteral("+"), [this] {
        state_.zoomIn();
        refresh();
    })->setShortcut(QKeySequence::ZoomIn);
    addAction(bar, QStringLiteral("realSize"), QStringLiteral("100 %"), [this] { setZoom(100); });
    addAction(bar, QStringLiteral("fit"), QStringLiteral("По размеру окна"),
              [this] { fitToWindow(); });
    bar->addSeparator();

    underlayBox_ = new QCheckBox(QStringLiteral("Показать бланк"));
    underlayBox_->setObjectName(QStringLiteral("underlay"));
    underlayBox_->setToolTip(QStringLiteral("Показать значения на бланке (бланк не печатается)"));
    connect(underlayBox_, &QCheckBox::toggled, this, &ReportPreview::setUnderlayShown);
    QAction* showBlank = bar->addWidget(underlayBox_);
    showBlank->setObjectName(QStringLiteral("showBlank"));
    // The check box acts through the action addWidget returns, so hiding that action hides the box
    // when the pages carry no blank.
    showBlank->setVisible(document_.hasUnderlay());
    bar->addSeparator();

    addAction(bar, QStringLiteral("close"), QStringLiteral("Закрыть"), [this] { closeWindow(); });
    return bar;
}

QAction* ReportPreview::addAction(QWidget* bar, const QString& name, const QString& text,
                                  const std::function<void()>& slot) {
    // bar must be a QToolBar; makeToolBar, its only caller, passes one.
    auto* action = static_cast<QToolBar*>(bar)->addAction(text, this, slot);
    action->setObjectName(name);
    action->setToolTip(text);
    return action;
}

void ReportPreview::showPage(int page) {
    state_.setPage(page);
    refresh();
}

void ReportPreview::setZoom(int percent) {
    state_.setZoom(percent);
    refresh();
}

void ReportPreview::fitToWindow() {
    // Millimetres times dpi over 25.4 give pixels at 100 %: 210 mm at 96 dpi is about 794 pixels
    // wide.
    const QSizeF sheetAt100 = document_.paper * logicalDpiX() / kMmPerInch;
    state_.fit(scroll_->viewport()->size(), sheetAt100);
    refresh();
}

void ReportPreview::setUnderlayShown(bool shown) {
    underlayShown_ = shown;
    refresh();
}

void ReportPreview::refresh() {
    // Without blocking, setting the value would emit valueChanged, call showPage and refresh a
    // second time.
    pageBox_->blockSignals(true);
    pageBox_->setValue(state_.page() + 1);
    pageBox_->blockSignals(false);
    zoomLabel_->setText(QStringLiteral("%1 %").arg(state_.zoom()));
    // With no pages there is nothing to render; the labels are still updated.
    if (document_.pageCount() == 0) return;

    const double ratio = devicePixelRatioF();
    // At 96 dpi, 150 % and a pixel ratio of 2 the page renders at 288 dpi. The ratio set on the
    // image then makes it take 144 dpi worth of logical space, sharp on the dense screen.
    const int dpi = qRound(logicalDpiX() * state_.zoom() / 100.0 * ratio);
    QImage picture =
        PageRenderer::image(document_.page(state_.page()), document_.paper, dpi, underlayShown_);
    picture.setDevicePixelRatio(ratio);
    sheet_->setPixmap(QPixmap::fromImage(picture));
    // The label must grow or shrink with the picture for the scroll area to follow the new size.
    sheet_->resize(sheet_->sizeHint());
}

void ReportPreview::openPrintDialog() {
    // One dialog at a time; it leaves every other window usable.
    if (auto* open = findChild<QPrintDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    // The shared printer is prepared for this document before the dialog reads it.
    PageRenderer::preparePrinter(document_, *printer_);
    auto* dialog = new QPrintDialog(printer_.get(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setOptions(QAbstractPrintDialog::PrintPageRange |
                       QAbstractPrintDialog::PrintShowPageSize);
    dialog->setMinMax(1, state_.pageCount());
    // On acceptance the printer carries the dialog's choices; the dialog deletes itself on
    // closing.
    connect(dialog, &QDialog::accepted, this, &ReportPreview::checkMarginsAndPrint);
    dialog->show();
}

// Values in the margins the printer cannot print are named before the
// sheets are spent; the user prints anyway or goes back.
void ReportPreview::checkMarginsAndPrint() {
    // Read after the dialog, so the margins belong to the printer and paper chosen there.
    const QMarginsF margins = StationPrinter::unprintableMargins(*printer_);
    const QString notice = PrintableArea::notice(PrintableArea::outside(document_, margins),
                                                 printer_->printerName(), margins);
    // With no value outside, printing starts at once, without a box.
    if (notice.isEmpty()) return printNow();
    auto* box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), notice, QMessageBox::NoButton, this);
    box->setObjectName(QStringLiteral("marginsNotice"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    QPushButton* print = box->addButton(QStringLiteral("Печатать"), QMessageBox::AcceptRole);
    box->addButton(QStringLiteral("Не печатать"), QMessageBox::RejectRole);
    box->setDefaultButton(print);
    // Only "Печатать" is connected, so "Не печатать" just closes the box.
    connect(print, &QPushButton::clicked, this, &ReportPreview::printNow);
    box->show();
}

void ReportPreview::printNow() {
    // An empty text means the print succeeded; otherwise it is shown without blocking the window.
    const QString error = PageRenderer::print(document_, *printer_);
    if (!error.isEmpty()) showWarning(error);
}

void ReportPreview::openPdfDialog() {
    // One file dialog at a time, as with the print dialog.
    if (auto* open = findChild<QFileDialog*>()) {
        open->raise();
        open->activateWindow();
        return;
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The suggested name is the documents folder, then the report title as it stands, then ".pdf".
    auto* dialog = new QFileDialog(this, QStringLiteral("Сохранить в PDF"),
                                   folder + QLatin1Char('/') + document_.title + ".pdf",
                                   QStringLiteral("Документы PDF (*.pdf)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::NonModal);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(QStringLiteral("pdf"));
    // The path is chosen with the pdf suffix added when the user typed none.
    connect(dialog, &QFileDialog::fileSelected, this, &ReportPreview::savePdf);
    dialog->show();
}

void ReportPreview::savePdf(const QString& fileName) {
    const QString error = PageRenderer::writePdf(document_, fileName);
    if (!error.isEmpty()) showWarning(error);
}

void ReportPreview::closeWindow() {
    // Inside an MDI area the sub-window is closed, taking this widget with it; a top-level preview
    // closes itself.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        frame->close();
    } else {
        close();
    }
}

void ReportPreview::showWarning(const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
}

void ReportPreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // exchange returns the old flag, so only the first show maximises the frame. Later shows keep
    // whatever geometry the caller restored.
    if (std::exchange(shown_, true)) return;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMaximized();
}

void ReportPreview::closeEvent(QCloseEvent* event) {
    // Emitted before the base handling, while the window still has the geometry the caller saves.
    emit closing();
    QWidget::closeEvent(event);
}
