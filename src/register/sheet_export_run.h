#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <memory>

#include "register/sheet_export.h"
#include "runtime/report/progress_window.h"

// "Выгрузить в Excel…" under way: the export a batch per timer tick under
// the progress window "Готовность...", "Отмена" (or closing it) drops the
// workbook and leaves any file of the name as it was; when complete the
// workbook is put in place and the user told where, or why not. The rows
// read the register's table: the run belongs to the register's window and
// ends with it.
class SheetExportRun : public QObject {
    Q_OBJECT
public:
    static constexpr int kTickMs = 100;

    // Starts at once; the run deletes itself when it ends.
    static SheetExportRun* start(std::unique_ptr<BrowseSource> rows, const QString& fileName,
                                 QWidget* owner);
    ~SheetExportRun() override;

    ProgressWindow* progressWindow() const { return window_; }

signals:
    // With the message shown: where the workbook went, or why it did not.
    void finished(bool written, const QString& message);

private:
    SheetExportRun(std::unique_ptr<BrowseSource> rows, const QString& fileName, QWidget* owner);
    void tick();
    void cancel();
    void end(bool written, const QString& message);

    SheetExport export_;
    QString fileName_;
    QPointer<ProgressWindow> window_;
    QTimer timer_;
    bool ended_ = false;
};
