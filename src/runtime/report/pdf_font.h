#pragma once

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QString>
#include <map>
#include <optional>
#include <vector>

// One face of the report fonts as a PDF embeds it, whatever the sizes it
// is used in: its TrueType outlines whole, glyphs addressed by their index
// (Identity-H), the widths of the glyphs used, and a table back to the
// characters so that the text can be searched and copied. Only faces with
// TrueType outlines, in the style asked for (not synthesized), can be
// embedded so.
class PdfFont {
public:
    // The face a report font is drawn in; nothing when it cannot be
    // embedded so.
    static std::optional<PdfFont> load(const QFont& font);
    // The name of the face: report fonts of one face share it.
    const QByteArray& name() const { return name_; }

    // The glyph indexes of a text as a hex string, and its width in em;
    // nothing when the font lacks a character of it.
    struct Shown {
        QByteArray hex;
        double width = 0;
    };
    std::optional<Shown> show(const QString& text);

    // The objects of the font, numbered from first on: the font, its glyph
    // font, its descriptor, its outlines and the table to the characters.
    // Each is a complete "n 0 obj ... endobj".
    static constexpr int kObjects = 5;
    std::vector<QByteArray> objects(int first) const;

private:
    struct Glyph {
        quint16 index = 0;
        double advance = 0;  // em
        char hex[4] = {};    // the index as the text shows it
    };

    explicit PdfFont(const QRawFont& raw);
    Glyph lookUp(QChar c) const;
    QByteArray fontFile() const;
    QByteArray widths() const;
    QByteArray toUnicode() const;
    QByteArray descriptor(int fontFile) const;

    QRawFont raw_;  // at a size of one em in design units
    QByteArray name_;
    QHash<char16_t, Glyph> glyphs_;
    std::map<quint16, std::pair<double, char16_t>> used_;  // advance and character
};
