#pragma once

#include <QValidator>
#include <functional>

// Refuses typed or pasted text holding a character the code page of the
// stored texts cannot hold, and tells which one. An entry for numbers or
// dates refuses, besides, text that cannot become one.
class Cp1251Validator : public QValidator {
    Q_OBJECT

public:
    using Refused = std::function<void(const QString& message)>;
    Cp1251Validator(Refused refused, QObject* parent);

    // Only text that takes accepts is taken; message says what the entry
    // takes.
    using Takes = std::function<bool(QStringView)>;
    void setOnly(Takes takes, const QString& message);

    State validate(QString& input, int& pos) const override;

private:
    Refused refused_;
    Takes only_;
    QString onlyMessage_;
};
