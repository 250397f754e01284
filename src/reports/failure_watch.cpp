/*
 * Counts fatal messages and notes damaged records, then passes each message on for display.
 */
#include "reports/failure_watch.h"

bool FailureWatch::show(const ErrorMessage& message) {
    if (message.severity == Severity::Fatal) ++failures_;
    if (message.code == ErrorCode::DamagedRecord) incomplete_ = true;
    shown_->setProcedure(procedure());
    return shown_->show(message);
}
