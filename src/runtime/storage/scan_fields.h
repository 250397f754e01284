#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <vector>

#include "runtime/storage/table_def.h"

// The fields of TableDef::scanFields cut out of a record image and packed
// as images are (ImageCodec), for a store to keep beside the image: a pass
// over the whole table that needs no other field then reads a fraction of
// the bytes.
class ScanFields {
public:
    explicit ScanFields(const TableDef& def);

    // Whether the table keeps such fields at all.
    bool any() const { return !fields_.empty(); }
    // Whether they hold every one of these fields (none asked: the whole
    // record is wanted, which they never hold).
    bool cover(const std::vector<int>& fields) const;

    QByteArray pack(const QByteArray& image) const;
    // A whole image with the kept fields set from packed and every other
    // field blank; false when packed does not decode. blankElsewhere: image
    // holds an earlier unpack, whose other fields are blank already, and is
    // written in place where nothing else shares it (a pass over a million
    // records then copies no whole image).
    bool unpack(QByteArrayView packed, QByteArray& image, bool blankElsewhere = false);

private:
    const RecordLayout& layout_;
    std::vector<int> fields_;
    qsizetype length_ = 0;  // of the fields cut out, together
    QByteArray blank_;      // an image of blank fields
    QByteArray cut_;        // the fields of the last unpack, together
};
