#pragma once

// What a window or command does with its tables; it decides what opening a
// table may write.
enum class TableUse {
    // Windows and commands that change records: a missing file is created,
    // and damaged keys are rebuilt when the file opens.
    Change,
    // Commands that only read: the file is never written. A missing file
    // reads as a new table would (empty, or with the table's initial
    // records); damaged keys refuse the open.
    Read,
    // The check: existing files only, opened as they are, keys left for the
    // check to rebuild.
    Check,
    // A file of this process's own, made for a while and thrown away (new
    // records made ready aside): created as for Change, written without
    // waiting for the disk, as a crash loses nothing that matters.
    Scratch,
};

// Whether a table opened for the use is created when missing.
inline bool createsTable(TableUse use) {
    return use == TableUse::Change || use == TableUse::Scratch;
}
