/*
 * Checks that Plural::count picks its first, second or third form from the last digits. Counts
 * ending in 1, like 21, take the first form; 2 to 4, like 22, take the second; 11 to 14 take the
 * third whatever their last digit. Negatives follow their absolute value, so -1 takes the first
 * and -13 the third.
 */
#include <gtest/gtest.h>

#include "runtime/core/plural.h"

namespace {

TEST(Plural, EveryCountTakesItsForm) {
    const struct {
        qint64 count;
        const char16_t* text;
    } cases[] = {
        {0, u"0 знаков"},     {1, u"1 знак"},       {2, u"2 знака"},      {4, u"4 знака"},
        {5, u"5 знаков"},     {10, u"10 знаков"},   {11, u"11 знаков"},   {12, u"12 знаков"},
        {14, u"14 знаков"},   {15, u"15 знаков"},   {20, u"20 знаков"},   {21, u"21 знак"},
        {22, u"22 знака"},    {25, u"25 знаков"},   {91, u"91 знак"},     {92, u"92 знака"},
        {100, u"100 знаков"}, {101, u"101 знак"},   {111, u"111 знаков"}, {112, u"112 знаков"},
        {122, u"122 знака"},  {1001, u"1001 знак"}, {-1, u"-1 знак"},     {-13, u"-13 знаков"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Plural::count(c.count, QStringLiteral("знак"), QStringLiteral("знака"),
                                QStringLiteral("знаков")),
                  QString::fromUtf16(c.text))
            << c.count;
}

}  // namespace
