/*
 * Keeps one prepared face per report font: the micrometre drawing font, its raw font and its
 * ascent. Each face holds the glyph index and advance of every character met so far. use picks the
 * current face, and glyphs, rawFont and ascent read current_, so use must come first.
 */
#include "runtime/report/glyph_cache.h"

#include <QFontMetricsF>

#include "runtime/report/report_font.h"

namespace {

// A report names a handful of fonts; a run of profiles that keep changing
// the font must not grow the table for ever.
constexpr qsizetype kMostFaces = 64;

}  // namespace

const QFont& GlyphCache::use(const QFont& font) {
    if (current_ && font == currentFont_) return current_->drawing;
    auto known = faces_.constFind(font);
    if (known == faces_.cend()) {
        // Past 64 faces the whole table is dropped rather than trimmed, and the faces in use are
        // rebuilt on their next lookup.
        if (faces_.size() >= kMostFaces) faces_.clear();
        auto face = std::make_shared<Face>();
        face->drawing = inMicrometres(font);
        face->raw = QRawFont::fromFont(face->drawing);
        face->ascent = QFontMetricsF(face->drawing).ascent();
        known = faces_.insert(font, std::move(face));
    }
    currentFont_ = font;
    current_ = known->get();
    return current_->drawing;
}

bool GlyphCache::glyphs(const QString& text, Run& run) {
    run.indexes.clear();
    run.positions.clear();
    run.width = 0;
    if (!current_->raw.isValid()) return false;
    for (const QChar c : text) {
        // Characters are looked up one UTF-16 unit at a time, so a surrogate pair cannot be
        // placed.
        if (c.isSurrogate()) return false;
        auto known = current_->glyphs.constFind(c.unicode());
        if (known == current_->glyphs.cend())
            known = current_->glyphs.insert(c.unicode(), lookUp(*current_, c));
        // Index 0 is cached as well, so a missing character is looked up only once per face.
        if (known->index == 0) return false;
        run.indexes.append(known->index);
        run.positions.append(QPointF(run.width, 0));
        run.width += known->advance;
    }
    return true;
}

GlyphCache::Glyph GlyphCache::lookUp(const Face& face, QChar c) const {
    quint32 index = 0;
    int count = 1;
    if (!face.raw.glyphIndexesForChars(&c, 1, &index, &count) || count != 1) return {0, 0};
    QPointF advance;
    face.raw.advancesForGlyphIndexes(&index, &advance, 1, QRawFont::UseDesignMetrics);
    return {index, advance.x()};
}
