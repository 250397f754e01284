#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/core/error_manager.h"
#include "runtime/storage/table_copy.h"
#include "runtime/storage/table_file.h"

// What a copy of a data folder carried, as read back from the destination.
struct FolderCopySummary {
    qint64 certificates = 0;
    qint64 historyEntries = 0;
    qint64 permits = 0;
};

// Copies every table of one data folder (the certificates with their
// history, and the permits when either folder holds them) into another, in
// one transaction on the destination: all of it or nothing. Each record
// keeps its position and revision and each history entry its id, so that
// the history still names the right certificates. The source is only read.
// The copy is read back and compared with what was read from the source
// before it is committed; a difference fails it.
//
// The tables are reached through TableFile and RecordStore alone, so that
// either side may be whatever store a data folder names.
class FolderCopy {
public:
    // Told after each page: the table's label, its records copied so far
    // and its records in all.
    using Progress = std::function<void(const QString& label, qint64 copied, qint64 total)>;

    FolderCopy(const QString& from, const QString& to, ErrorManager& errors);
    ~FolderCopy();

    // A destination that holds records or history is refused unless they
    // are to be replaced.
    void setReplace(bool replace) { replace_ = replace; }
    void setProgress(Progress progress) { progress_ = std::move(progress); }

    // Why nothing was copied, or nothing when all was. The destination is
    // then as it was before: what was made for the copy is taken away.
    std::optional<QString> run(FolderCopySummary& summary);
    // The result code of the store behind the failure (SQLITE_BUSY when
    // another station held a table); SQLITE_OK for a refusal.
    int result() const { return result_; }

private:
    struct Table;

    std::optional<QString> checkFolders() const;
    std::optional<QString> prepareDestination();
    std::optional<QString> openTables();
    std::optional<QString> copyAll(FolderCopySummary& summary);
    std::optional<QString> copyTable(Table& table);
    std::optional<QString> refusal(Table& table);
    std::optional<QString> failed(int result, const QString& what);
    // Takes away the folder and files made for a copy that failed.
    void undoCreation();

    QString from_;
    QString to_;
    ErrorManager& errors_;
    bool replace_ = false;
    Progress progress_;
    int result_ = SQLITE_OK;
    bool madeFolder_ = false;
    std::vector<QString> madeFiles_;
    std::vector<Table> tables_;
    // The destination's first table; the others are attached to it, so that
    // one transaction covers them all.
    TableFile* root_ = nullptr;
};
