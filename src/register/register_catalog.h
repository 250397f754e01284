#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/table_scan.h"
#include "runtime/expr/expression.h"
#include "runtime/expr/fuzzy_matcher.h"

// The certificates as the register's orders need them, gathered in one pass
// over the table and kept until the table changes: every certificate's
// stored position and number, its search text, and whether the filter
// accepts it. A second search or a change of filter reads only what it
// lacks, and a search over unchanged data reads nothing at all.
class RegisterCatalog {
public:
    RegisterCatalog(TableAccess& certificates, ErrorManager& errors);

    // Brings the catalog up to date with the table in at most one pass: the
    // search texts when asked for, the filter's verdicts when a filter is
    // given. False after a failure, which has been reported. A pass that
    // reads the texts scores each against scoring as it goes, while the
    // server is still sending the rest (scoresOf).
    bool update(bool texts, const Expression* filter = nullptr,
                const FuzzyMatcher::PreparedQuery* scoring = nullptr);
    // Each accepted certificate's score against query, when the last
    // update was given this very query and made them; else null.
    const std::vector<quint8>* scoresOf(const FuzzyMatcher::PreparedQuery& query) const {
        return scoredWith_ == &query ? &scores_ : nullptr;
    }

    int size() const { return static_cast<int>(positions_.size()); }
    qint64 position(int i) const { return positions_[i]; }
    qint64 number(int i) const { return numbers_[i]; }
    // The search text, its fields without their padding; valid after
    // update(true).
    std::string_view text(int i) const;
    // True for every certificate while no filter was given.
    bool accepted(int i) const { return !filtered_ || verdicts_[i]; }
    // Certificates by number, then stored position; those numbered 0 first.
    const std::vector<int>& byNumber() const { return byNumber_; }

    // Whether the catalog lacks certificates: the last pass failed, or
    // passed over damaged records.
    bool incomplete() const { return failed_ || scan_.incomplete(); }
    // How many parts a pass is split into.
    int parts() const { return scan_.parts(); }
    // How many passes over the table have been made.
    int passes() const { return passes_; }

private:
    // The search texts of one part of a pass, kept as the part gathered
    // them, as joining the parts would copy them all. They fill blocks of a
    // fixed size that are never moved: a pool grown by doubling would copy
    // hundreds of megabytes over a million certificates.
    class Texts {
    public:
        void add(const std::string& text);
        std::string_view at(size_t i) const;
        size_t size() const { return begins_.size(); }

    private:
        struct Free {
            void operator()(char* block) const { std::free(block); }
        };
        std::vector<std::unique_ptr<char[], Free>> blocks_;
        size_t used_ = 0;              // of the last block
        std::vector<quint32> begins_;  // block index * kBlock + place in it
        std::vector<quint16> lengths_;
    };
    struct Gathered;

    static std::vector<int> fieldsRead(bool texts, const Expression* filter);
    bool read(bool texts, const Expression* filter, const FuzzyMatcher::PreparedQuery* scoring,
              Gathered& out);
    void take(Gathered&& gathered, bool texts, bool verdicts, bool scores);
    void sortByNumber();

    TableAccess& certificates_;
    TableScan scan_;
    std::optional<qint64> version_;  // of the table, as last read
    bool hasTexts_ = false;
    std::optional<QString> verdictsOf_;  // the filter the verdicts belong to
    bool filtered_ = false;
    std::vector<qint64> positions_;
    std::vector<qint64> numbers_;
    std::vector<Texts> texts_;  // of the parts of the pass, in order
    std::vector<char> verdicts_;
    std::vector<quint8> scores_;
    const FuzzyMatcher::PreparedQuery* scoredWith_ = nullptr;  // until the next update
    std::vector<int> byNumber_;
    int passes_ = 0;
    bool failed_ = false;
};
