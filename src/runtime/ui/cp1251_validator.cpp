/*
 * Validates entry text in two steps: the optional rule set by setOnly, then the encoding check,
 * each refusal reported through the refused callback with its message.
 */
#include "runtime/ui/cp1251_validator.h"

#include "runtime/core/cp1251.h"

Cp1251Validator::Cp1251Validator(Refused refused, QObject* parent)
    : QValidator(parent), refused_(std::move(refused)) {}

void Cp1251Validator::setOnly(Takes takes, const QString& message) {
    only_ = std::move(takes);
    onlyMessage_ = message;
}

QValidator::State Cp1251Validator::validate(QString& input, int&) const {
    if (only_ && !only_(input)) {
        if (refused_) refused_(onlyMessage_);
        return Invalid;
    }
    qsizetype bad = 0;
    // bad receives the position quoted in the refusal message; the cursor position argument is not
    // used.
    if (Cp1251::encode(input, &bad)) return Acceptable;
    if (refused_)
        refused_(QStringLiteral("Знак «%1» не может быть сохранён").arg(input.mid(bad, 1)));
    return Invalid;
}
