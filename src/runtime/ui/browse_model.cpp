/*
 * Holds one page as decoded record buffers with their stored positions and serves them to a view.
 * setColumns resets the model and builds one optional picture per column. setPage replaces the
 * rows, announcing inserts or removals only at the end. data answers each role from the column and
 * the row, and colours are chosen in this order: the highlighted row, then marks, then the row
 * colouring.
 */
#include "runtime/ui/browse_model.h"

BrowseModel::BrowseModel(const RecordLayout& layout, QObject* parent)
    : QAbstractTableModel(parent), layout_(layout) {}

void BrowseModel::setColumns(std::vector<BrowseColumn> columns) {
    beginResetModel();
    columns_ = std::move(columns);
    // pictures_ is indexed like columns_, so it is rebuilt in the same order; cellText reads both
    // by the same column number.
    pictures_.clear();
    for (const BrowseColumn& column : columns_)
        pictures_.push_back(Picture::fromCode(column.picture));
    endResetModel();
}

void BrowseModel::setRowColoring(BrowseRowColoring coloring) {
    coloring_ = std::move(coloring);
    // Colours are worked out in data on each request, so a changed signal over every cell is
    // enough to repaint them; an empty page has no cells to report.
    if (!records_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void BrowseModel::setSelectionColors(const QColor& fill, const QColor& text) {
    selectionFill_ = fill;
    selectionText_ = text;
}

void BrowseModel::setMarks(std::function<bool(qint64)> marked, const QColor& fill) {
    marked_ = std::move(marked);
    markFill_ = fill;
}

void BrowseModel::marksChanged() {
    if (!records_.empty()) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void BrowseModel::setPage(const std::vector<StoredRecord>& rows, int current) {
    // Rows come and go at the end only, so that the columns keep their
    // widths and the view its sideways scroll.
    const int before = rowCount();
    const int after = static_cast<int>(rows.size());
    // Example: a page of 20 rows cut to 15 announces rows 15 to 19 as removed; growing from 15 to
    // 20 announces rows 15 to 19 as inserted. Rows that stay are overwritten and reported by the
    // dataChanged at the end.
    if (after > before) beginInsertRows({}, before, after - 1);
    if (after < before) beginRemoveRows({}, after, before - 1);
    // Every buffer is rebuilt from the page's images, and positions_ stays aligned with records_
    // by index for the mark test in colour.
    records_.assign(after, RecordBuffer(layout_));
    positions_.assign(after, 0);
    for (int i = 0; i < after; ++i) {
        records_[i].setImage(rows[i].image);
        positions_[i] = rows[i].position;
    }
    current_ = current;
    if (after > before) endInsertRows();
    if (after < before) endRemoveRows();
    if (after > 0) emit dataChanged(index(0, 0), index(after - 1, columnCount() - 1));
}

QString BrowseModel::cellText(int row, int column) const {
    const BrowseColumn& c = columns_[column];
    const RecordBuffer& record = records_[row];
    const QVariant value = c.value ? c.value(record) : record.value(c.field);
    return pictures_[column] ? pictures_[column]->format(value) : value.toString();
}

int BrowseModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

int BrowseModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

// The highlighted row takes the selection colours for fill and text. Otherwise a marked row takes
// the mark fill, while its text colour still comes from the row colouring. An invalid colour from
// the colouring gives an empty value, so the view's default is used.
QVariant BrowseModel::colour(int row, bool fill) const {
    if (row == current_) return fill ? selectionFill_ : selectionText_;
    if (fill && marked_ && marked_(positions_[row])) return markFill_;
    if (!coloring_) return {};
    const BrowseRowColors colours = coloring_(row, records_[row]);
    const QColor& c = fill ? colours.fill : colours.text;
    return c.isValid() ? QVariant(c) : QVariant();
}

QVariant BrowseModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const BrowseColumn& column = columns_[index.column()];
    switch (role) {
        case Qt::DisplayRole:
            return cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            // Cells are always centred vertically; the column sets only the horizontal alignment.
            return static_cast<int>(column.alignment | Qt::AlignVCenter);
        case Qt::ToolTipRole:
            return column.tooltip ? column.tooltip(records_[index.row()]) : QVariant();
        case Qt::FontRole:
            return column.bold ? QVariant(boldFont_) : QVariant();
        case Qt::BackgroundRole:
            return colour(index.row(), true);
        case Qt::ForegroundRole:
            return colour(index.row(), false);
        default:
            return {};
    }
}

QVariant BrowseModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Only horizontal headers within the columns answer; any other section or orientation gets an
    // empty value.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const BrowseColumn& column = columns_[section];
    // A narrow column cuts its heading; the tooltip shows it whole.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole) return column.head;
    if (role == Qt::TextAlignmentRole)
        return static_cast<int>(column.headAlignment | Qt::AlignVCenter);
    return {};
}
