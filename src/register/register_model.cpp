/*
 * Implements the register's behaviour apart from its window: it opens FORMA3 and builds a
 * RegisterCatalog over it, switches between number and fuzzy order, compiles the filter and makes
 * the list's row source for them. makeSource either browses the table's K2 key directly or gives a
 * RegisterListSource whose rows the catalog computes when the source asks. catalog() dereferences
 * catalog_ unchecked, so anything that reaches the catalog (makeSource with an order or filter,
 * filteredCount, listed with a filter) needs a successful open() first. Counts are cached against
 * the table's data version. lastDeleted_ links a completed delete in callForm to undoDelete; any
 * other completed form or restore clears it.
 */
#include "register/register_model.h"

#include "data/forma3.h"
#include "data/shared_values.h"
#include "register/register_expressions.h"
#include "register/register_list_source.h"
#include "register/register_orders.h"
#include "register/register_selection.h"
#include "runtime/core/day_date.h"
#include "runtime/ui/browse_table_source.h"

RegisterModel::RegisterModel(WindowContext& context)
    : context_(context), scope_(context, kProcedure) {}

RegisterModel::~RegisterModel() {
    catalog_.reset();  // its connections first
    // Only a table this model opened successfully is closed here.
    if (opened_) context_.tables().relate(u"FORMA3").close();
}

bool RegisterModel::open() {
    opened_ = context_.tables().relate(u"FORMA3").open();
    // The catalog exists only after a successful open.
    if (opened_) catalog_ = std::make_unique<RegisterCatalog>(certificates(), context_.errors());
    return opened_;
}

TableAccess& RegisterModel::certificates() {
    return context_.tables().access(u"FORMA3");
}

RegisterCatalog& RegisterModel::catalog() {
    return *catalog_;
}

ExpressionContext RegisterModel::expressionContext() {
    // The context gets a function that returns query_ when it is called, not a copy of the text.
    return RegisterExpressions::context([this] { return query_; });
}

bool RegisterModel::find() {
    // Blank or whitespace-only text returns false and leaves the order, searched_ and FUZZYMATCHED
    // as they were.
    if (query_.trimmed().isEmpty()) return false;
    // searched_ keeps the text of this search, so later edits of the entry do not change the fuzzy
    // order until find runs again.
    searched_ = query_;
    order_ = Order::Fuzzy;
    FUZZYMATCHED.set(1);
    return true;
}

void RegisterModel::clear() {
    query_.clear();
    searched_.clear();
    order_ = Order::Number;
    FUZZYMATCHED.set(0);
}

std::optional<ExpressionError> RegisterModel::setFilter(const QString& expression) {
    // A blank expression drops the filter altogether, so makeSource falls back to the plain key in
    // number order.
    if (expression.trimmed().isEmpty()) {
        filter_.reset();
        filterText_.clear();
        return std::nullopt;
    }
    auto compiled = Expression::compile(expression, expressionContext());
    // On a compile error the return comes before any assignment, so the previous filter and its
    // text stay in force.
    if (auto* error = std::get_if<ExpressionError>(&compiled)) return *error;
    // Shared so that sources already made keep the expression they captured alive after a later
    // setFilter replaces it.
    filter_ = std::make_shared<const Expression>(std::move(std::get<Expression>(compiled)));
    filterText_ = expression;
    return std::nullopt;
}

std::unique_ptr<BrowseSource> RegisterModel::makeSource() {
    TableAccess& table = certificates();
    // The query is prepared once, when the source is made; the rows are built later by the lambda,
    // and a failed catalog update gives an empty list.
    if (order_ == Order::Fuzzy) {
        auto makeRows =
            [this, filter = filter_,
             query = FuzzyMatcher::PreparedQuery(RegisterExpressions::matchedQuery(searched_))] {
                if (!catalog().update(true, filter.get(), &query))
                    return RegisterListSource::Rows{};
                return RegisterOrders::byLikeness(catalog(), query);
            };
        return std::make_unique<RegisterListSource>(table, std::move(makeRows), false,
                                                    [this] { return catalog().incomplete(); });
    }
    // Number order without a filter needs no catalog pass at all.
    if (!filter_) return std::make_unique<BrowseTableSource>(table, FR3::K2);
    // Filtered number order goes through the catalog; byNumber leaves out certificates numbered 0.
    auto makeRows = [this, filter = filter_] {
        if (!catalog().update(false, filter.get())) return RegisterListSource::Rows{};
        return RegisterOrders::byNumber(catalog());
    };
    return std::make_unique<RegisterListSource>(table, std::move(makeRows), true,
                                                [this] { return catalog().incomplete(); });
}

std::vector<qint64> RegisterModel::inNumberOrder(const std::vector<qint64>& marked) {
    return RegisterSelection::inNumberOrder(certificates(), marked);
}

std::optional<std::vector<qint64>> RegisterModel::listedInNumberOrder() {
    return RegisterSelection::filtered(catalog(), filter_.get());
}

// Without a filter the list is the table's number key, which needs no
// count; a filter's verdicts are at hand once the list has shown them.
QString RegisterModel::listed() {
    if (!filter_) return QStringLiteral("свидетельства списка");
    const auto positions = listedInNumberOrder();
    // When the catalog could not be read, or passed over damaged records, the count shown is 0.
    return QStringLiteral("отобранные фильтром: %1")
        .arg(positions ? qsizetype(positions->size()) : 0);
}

void RegisterModel::rowEvent() {
    RecordBuffer& record = certificates().record();
    nform.set(record.integer(FR3::NFORM));
    KOL_FORM.set(count());
    D1.set(DayDate::today());
    const QString recipient = record.text(FR3::S2);
    qsizetype blanks = 0;
    // Only spaces are counted; for "  ABC" blanks is 2 and the recipient becomes "ABC".
    while (blanks < recipient.size() && recipient[blanks] == u' ')
        ++blanks;
    // The buffer is written only when something was removed.
    if (blanks > 0) record.setText(FR3::S2, recipient.mid(blanks));
}

// Counting reads the whole key: only when the table has changed.
qint64 RegisterModel::count() {
    const qint64 version = certificates().dataVersion();
    // countVersion_ starts empty, so the first call always counts.
    if (countVersion_ != version) {
        // A negative count from the table is shown as 0.
        count_ = std::max<qint64>(certificates().count(), 0);
        countVersion_ = version;
    }
    return count_;
}

// Counted from the filter's verdicts, which the list's order has read
// already: only when the table, the filter or the order has changed.
std::optional<qint64> RegisterModel::filteredCount() {
    if (!filter_) return std::nullopt;
    const qint64 version = certificates().dataVersion();
    // The cached count is reused only when the data version, the filter text and the order all
    // match.
    if (filtered_ && filtered_->version == version && filtered_->filter == filterText_ &&
        filtered_->order == order_)
        return filtered_->count;
    // A failed update returns nothing and leaves the cache as it was.
    if (!catalog().update(order_ == Order::Fuzzy, filter_.get())) return std::nullopt;
    qint64 count = 0;
    for (int i = 0; i < catalog().size(); ++i)
        if (catalog().accepted(i) && (order_ == Order::Fuzzy || catalog().number(i) != 0)) ++count;
    filtered_ = Filtered{version, filterText_, order_, count};
    return count;
}

void RegisterModel::callForm(Request request, const Form& form, FormDone done) {
    context_.setGlobalRequest(request);
    // The position is taken before the form runs, so a completed delete can record which
    // certificate it removed.
    const qint64 worked = certificates().position();
    form(context_, [this, request, worked, done = std::move(done)](Response response) {
        std::optional<qint64> highlight;
        if (response == Response::Completed) {
            // Any other completed form clears lastDeleted_, so Ctrl+Z restores only when the
            // delete was the last thing done; a form that did not complete leaves it as it was.
            lastDeleted_ = request == Request::Delete ? worked : 0;
            // Nothing is highlighted after a delete or a form that did not complete.
            if (request != Request::Delete) highlight = certificates().position();
        }
        done(highlight);
    });
}

std::vector<HistoryEntry> RegisterModel::deletedCertificates() {
    return certificates().deletedRecords();
}

std::optional<qint64> RegisterModel::restore(qint64 entry) {
    // Cleared whether or not the restore succeeds.
    lastDeleted_ = 0;
    if (!certificates().restore(entry)) return std::nullopt;
    return certificates().position();
}

std::optional<qint64> RegisterModel::undoDelete() {
    // Taken and reset at once: each delete gets one undo attempt, even when it fails.
    const qint64 position = std::exchange(lastDeleted_, 0);
    if (position == 0) return std::nullopt;
    const std::vector<HistoryEntry> last = certificates().history(position, 1);
    // The newest history entry at that position must be the delete; otherwise nothing is brought
    // back.
    if (last.empty() || last.front().kind != ChangeKind::Delete) return std::nullopt;
    return restore(last.front().id);
}
