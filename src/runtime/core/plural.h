#pragma once

#include <QString>

// A Russian noun after a number takes one of three forms: 1, 21, 101 знак;
// 2–4, 22–24 знака; 0, 5–20, 25–30, 111 знаков.
namespace Plural {

// The form for count.
QString form(qint64 count, const QString& one, const QString& few, const QString& many);
// The count followed by its form: "91 знак".
QString count(qint64 count, const QString& one, const QString& few, const QString& many);

}  // namespace Plural
