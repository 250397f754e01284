#include "register/register_catalog.h"

#include <sys/mman.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <span>

#include "data/forma3.h"

namespace {

// A text field without its trailing blanks.
std::string_view clipped(const RecordBuffer& record, int text) {
    const Field& field = record.layout().field(text);
    std::string_view bytes(record.image().constData() + field.offset, field.size);
    const size_t end = bytes.find_last_not_of(' ');
    return bytes.substr(0, end == std::string_view::npos ? 0 : end + 1);
}

// Large enough for thousands of texts; a text of a certificate is at most
// a few hundred bytes.
constexpr size_t kBlock = 2 << 20;

// The first part is taken over whole, the others copied after it.
template <typename T>
void join(std::vector<T>& into, std::vector<T>&& part) {
    if (into.empty())
        into = std::move(part);
    else
        into.insert(into.end(), part.begin(), part.end());
}

void appendNumber(std::string& pool, qint64 number) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    pool.append(digits, end);
}

// The search text of RegisterExpressions::kSearchText, joined straight from
// the record's bytes (evaluating the expression for every certificate costs
// as much as reading the table). The matcher takes any run of blanks as one,
// so the fields need not keep their padding.
void appendSearchText(std::string& pool, const RecordBuffer& record) {
    appendNumber(pool, record.integer(FR3::NFORM));
    pool.push_back(' ');
    appendNumber(pool, record.integer(FR3::DATAV));
    for (const int text : std::span(FR3::kSearchedFields).subspan(FR3::kFirstSearchedText)) {
        const std::string_view part = clipped(record, text);
        if (part.empty()) continue;
        pool.push_back(' ');
        pool.append(part);
    }
}

}  // namespace

// What one part of a pass gathers, with the copies of the expressions its
// thread evaluates.
struct RegisterCatalog::Gathered {
    struct Part {
        std::optional<Expression> filter;
        std::vector<qint64> positions;
        std::vector<qint64> numbers;
        Texts texts;
        std::string text;  // the one being made
        std::vector<char> verdicts;
        std::vector<quint8> scores;
    };
    std::vector<Part> parts;
};

RegisterCatalog::RegisterCatalog(TableAccess& certificates, ErrorManager& errors)
    : certificates_(certificates), scan_(certificates, errors) {}

void RegisterCatalog::Texts::add(const std::string& text) {
    const size_t length = std::min<size_t>(text.size(), std::numeric_limits<quint16>::max());
    if (blocks_.empty() || used_ + length > kBlock) {
        auto* block = static_cast<char*>(std::aligned_alloc(kBlock, kBlock));
        if (!block) throw std::bad_alloc();
        // Huge pages: a page fault per block rather than per 4 KB of texts.
        madvise(block, kBlock, MADV_HUGEPAGE);
        blocks_.emplace_back(block);
        used_ = 0;
    }
    begins_.push_back(static_cast<quint32>((blocks_.size() - 1) * kBlock + used_));
    lengths_.push_back(static_cast<quint16>(length));
    std::memcpy(blocks_.back().get() + used_, text.data(), length);
    used_ += length;
}

std::string_view RegisterCatalog::Texts::at(size_t i) const {
    return {blocks_[begins_[i] / kBlock].get() + begins_[i] % kBlock, lengths_[i]};
}

std::string_view RegisterCatalog::text(int i) const {
    for (const Texts& part : texts_) {
        if (static_cast<size_t>(i) < part.size()) return part.at(i);
        i -= static_cast<int>(part.size());
    }
    return {};
}

bool RegisterCatalog::update(bool texts, const Expression* filter,
                             const FuzzyMatcher::PreparedQuery* scoring) {
    scoredWith_ = nullptr;
    const qint64 version = certificates_.dataVersion();
    const bool current = version_ == version;
    const bool readTexts = texts && !(current && hasTexts_);
    const bool readVerdicts = filter && !(current && verdictsOf_ == filter->text());
    filtered_ = filter != nullptr;
    if (current && !readTexts && !readVerdicts) return true;
    Gathered gathered;
    ++passes_;
    if (!readTexts) scoring = nullptr;
    failed_ = !read(readTexts, readVerdicts ? filter : nullptr, scoring, gathered);
    if (failed_) {
        version_.reset();
        return false;
    }
    if (!current) {
        hasTexts_ = false;
        verdictsOf_.reset();
    }
    take(std::move(gathered), readTexts, readVerdicts, scoring);
    if (readVerdicts) verdictsOf_ = filter->text();
    scoredWith_ = scoring;
    version_ = version;
    return true;
}

// What a pass reads: the number, the fields of the search text, those the
// filter reads.
std::vector<int> RegisterCatalog::fieldsRead(bool texts, const Expression* filter) {
    std::vector<int> fields{FR3::NFORM};
    if (texts) fields.assign(FR3::kSearchedFields.begin(), FR3::kSearchedFields.end());
    if (filter)
        for (const int field : filter->fields())
            if (std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
    return fields;
}

bool RegisterCatalog::read(bool texts, const Expression* filter,
                           const FuzzyMatcher::PreparedQuery* scoring, Gathered& out) {
    out.parts.resize(scan_.parts());
    for (Gathered::Part& part : out.parts)
        if (filter) part.filter = *filter;
    std::vector<RecordBuffer> records(scan_.parts(), RecordBuffer(FR3::layout()));
    const QByteArray blank = records.front().image();
    return scan_.run(
        [&](int index, const StoredRecord& stored) {
            Gathered::Part& part = out.parts[index];
            RecordBuffer& record = records[index];
            record.setImage(stored.image);
            part.positions.push_back(stored.position);
            part.numbers.push_back(record.integer(FR3::NFORM));
            const bool accepted = !part.filter || part.filter->isTrue(&record);
            if (part.filter) part.verdicts.push_back(accepted);
            if (texts) {
                part.text.clear();
                appendSearchText(part.text, record);
                part.texts.add(part.text);
            }
            if (scoring)
                part.scores.push_back(accepted ? static_cast<quint8>(scoring->score(part.text))
                                               : 0);
            // Lets go of the stored image: a store may then fill it in place
            // with the next record.
            record.setImage(blank);
        },
        fieldsRead(texts, filter));
}

void RegisterCatalog::take(Gathered&& gathered, bool texts, bool verdicts, bool scores) {
    positions_.clear();
    numbers_.clear();
    if (texts) texts_.clear();
    if (verdicts) verdicts_.clear();
    scores_.clear();
    for (Gathered::Part& part : gathered.parts) {
        join(positions_, std::move(part.positions));
        join(numbers_, std::move(part.numbers));
        if (texts) texts_.push_back(std::move(part.texts));
        if (verdicts) join(verdicts_, std::move(part.verdicts));
        if (scores) join(scores_, std::move(part.scores));
    }
    hasTexts_ = hasTexts_ || texts;
    sortByNumber();
}

// The pass gives the certificates in no particular order, but most often
// in number order already: then no sort is needed.
void RegisterCatalog::sortByNumber() {
    byNumber_.resize(positions_.size());
    std::iota(byNumber_.begin(), byNumber_.end(), 0);
    const auto byNumber = [this](int a, int b) {
        return numbers_[a] != numbers_[b] ? numbers_[a] < numbers_[b]
                                          : positions_[a] < positions_[b];
    };
    if (!std::is_sorted(byNumber_.begin(), byNumber_.end(), byNumber))
        std::sort(byNumber_.begin(), byNumber_.end(), byNumber);
}
