/*
 * Cuts the fields listed in TableDef::scanFields out of a record image, in list order, and packs
 * them with ImageCodec. unpack reverses this into a full-size image whose other fields come from a
 * blank image made once in the constructor.
 */
#include "runtime/storage/scan_fields.h"

#include <algorithm>
#include <cstring>

#include "runtime/storage/image_codec.h"

ScanFields::ScanFields(const TableDef& def)
    : layout_(*def.layout), fields_(def.scanFields), blank_(RecordBuffer(layout_).image()) {
    // length_ is the sum of the kept sizes: fields of 4 and 8 bytes give 12.
    for (const int field : fields_)
        length_ += layout_.field(field).size;
}

bool ScanFields::cover(const std::vector<int>& fields) const {
    // An empty request means the whole record, which is never kept, so it answers false.
    return !fields.empty() && std::all_of(fields.begin(), fields.end(), [this](int field) {
        return std::find(fields_.begin(), fields_.end(), field) != fields_.end();
    });
}

QByteArray ScanFields::pack(const QByteArray& image) const {
    QByteArray cut;
    cut.reserve(length_);
    for (const int field : fields_) {
        const Field& f = layout_.field(field);
        cut.append(image.constData() + f.offset, f.size);
    }
    return ImageCodec::pack(cut);
}

bool ScanFields::unpack(QByteArrayView packed, QByteArray& image, bool blankElsewhere) {
    if (!ImageCodec::unpack(packed, length_, cut_)) return false;
    // The blank is assigned unless the caller vouches for an earlier unpack that is unshared and
    // of full size. After an assignment, data() detaches from blank_ under Qt's implicit sharing,
    // so blank_ itself stays blank.
    if (!blankElsewhere || !image.isDetached() || image.size() != blank_.size()) image = blank_;
    char* out = image.data();
    const char* in = cut_.constData();
    for (const int field : fields_) {
        const Field& f = layout_.field(field);
        std::memcpy(out + f.offset, in, f.size);
        in += f.size;
    }
    return true;
}
