#pragma once

#include "runtime/core/record_buffer.h"

// Where exported certificates go, one after another: a CSV text or a
// spreadsheet.
class CertificateWriter {
public:
    virtual ~CertificateWriter() = default;
    // False once writing has failed.
    virtual bool write(const RecordBuffer& certificate) = 0;
};
