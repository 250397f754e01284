#include "runtime/core/cp1251.h"

#include <array>

namespace {

// Code points of bytes 0x80..0xFF; 0x98 is undefined in the code page and
// maps to U+FFFD so that it never round-trips as a real character.
constexpr std::array<char16_t, 128> kHighHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};

struct Tables {
    std::array<unsigned char, 256> upper{};
    Tables() {
        for (int b = 0; b < 256; ++b) upper[b] = static_cast<unsigned char>(b);
        for (int b = 'a'; b <= 'z'; ++b) upper[b] = static_cast<unsigned char>(b - 32);
        for (int b = 0xE0; b <= 0xFF; ++b) upper[b] = static_cast<unsigned char>(b - 32);
        // Pairs outside the contiguous blocks: ё Ё, ђ Ђ, ѓ Ѓ, љ Љ, њ Њ, ќ Ќ,
        // ћ Ћ, џ Џ, ў Ў, ј Ј, ґ Ґ, є Є, і І, ї Ї, ѕ Ѕ.
        const unsigned char pairs[][2] = {{0xB8, 0xA8}, {0x90, 0x80}, {0x83, 0x81}, {0x9A, 0x8A},
                                          {0x9C, 0x8C}, {0x9D, 0x8D}, {0x9E, 0x8E}, {0x9F, 0x8F},
                                          {0xA2, 0xA1}, {0xBC, 0xA3}, {0xB4, 0xA5}, {0xBA, 0xAA},
                                          {0xB3, 0xB2}, {0xBF, 0xAF}, {0xBE, 0xBD}};
        for (const auto& p : pairs) upper[p[0]] = p[1];
    }
};

const Tables& tables() {
    static const Tables t;
    return t;
}

}  // namespace

namespace Cp1251 {

QChar toUnicode(unsigned char byte) {
    return byte < 0x80 ? QChar(byte) : QChar(kHighHalf[byte - 0x80]);
}

std::optional<unsigned char> fromUnicode(QChar ch) {
    const char16_t u = ch.unicode();
    if (u < 0x80) return static_cast<unsigned char>(u);
    if (u >= 0x0410 && u <= 0x044F) return static_cast<unsigned char>(u - 0x0410 + 0xC0);
    if (u == 0xFFFD) return std::nullopt;
    for (int i = 0; i < 64; ++i)
        if (kHighHalf[i] == u) return static_cast<unsigned char>(0x80 + i);
    return std::nullopt;
}

QString decode(const char* bytes, qsizetype size) {
    QString out(size, Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < size; ++i) dst[i] = toUnicode(static_cast<unsigned char>(bytes[i]));
    return out;
}

std::optional<QByteArray> encode(QStringView text, qsizetype* badIndex) {
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto b = fromUnicode(text[i]);
        if (!b) {
            if (badIndex) *badIndex = i;
            return std::nullopt;
        }
        out[i] = static_cast<char>(*b);
    }
    return out;
}

unsigned char upper(unsigned char byte) { return tables().upper[byte]; }

QByteArray upper(QByteArray bytes) {
    const auto& t = tables().upper;
    for (char& c : bytes) c = static_cast<char>(t[static_cast<unsigned char>(c)]);
    return bytes;
}

}  // namespace Cp1251
