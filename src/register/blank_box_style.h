#pragma once

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointer>

#include "runtime/ui/compact_style.h"

// How an entry or the status combo is drawn on the picture of the blank.
// The blank gives a box as high as the window font for a larger text, so the
// control stands taller than its box (ControlStyle::boxInset) and only the
// box is filled: the glyphs reach over its edges, whole, as ink does on
// paper. The small printed words of the blank that lie under a box are
// drawn on its fill where nothing is typed yet, so neither hides the other.
// A box whose value will not fit its place on the printed blank is
// underlined in red.
class BlankBoxStyle : public CompactStyle {
public:
    static inline const QColor kUnfitMark{220, 0, 0};

    // The printed words of the blank lying under a box, drawn on its fill
    // as the captions themselves draw them.
    using Captions = QList<QPointer<const QLabel>>;
    void setCaptions(const QWidget* box, Captions captions);
    const Captions& captions(const QWidget* box) const;

    static void setUnfit(QWidget* box, bool unfit);
    static bool isUnfit(const QWidget* box);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl sub,
                         const QWidget* widget) const override;

private:
    void drawCaptions(QPainter* painter, const QRect& box, const QWidget* widget) const;

    QHash<const QWidget*, Captions> captions_;
};
