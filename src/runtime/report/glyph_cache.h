#pragma once

#include <QFont>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <memory>

// The glyphs of the report fonts, looked up once per character: reports
// print thousands of short texts in a few fonts, and placing their glyphs
// from this table spares shaping and laying out each text anew. Fonts are
// the micrometre fonts the renderer draws with.
class GlyphCache {
public:
    // A text as glyphs of its font, placed from the text's start on its
    // baseline; width in the font's units.
    struct Run {
        QList<quint32> indexes;
        QList<QPointF> positions;
        double width = 0;
    };

    // The drawing font for a report font; it stays current for glyphs().
    const QFont& use(const QFont& font);
    const QRawFont& rawFont() const { return current_->raw; }
    double ascent() const { return current_->ascent; }
    // False when the current font lacks a character of the text: then the
    // painter must find a substitute face.
    bool glyphs(const QString& text, Run& run);

private:
    struct Glyph {
        quint32 index;
        double advance;
    };
    struct Face {
        QFont drawing;
        QRawFont raw;
        double ascent = 0;
        QHash<char16_t, Glyph> glyphs;
    };

    Glyph lookUp(const Face& face, QChar c) const;

    QHash<QFont, std::shared_ptr<Face>> faces_;
    QFont currentFont_;
    Face* current_ = nullptr;
};
