/*
 * Splits a pass over a table into up to parts_ ranges of stored position and reads each on its own
 * Part, a separate read connection with an error manager that only records. Range 0 is read on the
 * calling thread, the others on threads started for this run. Messages each part has recorded are
 * shown only after every thread has joined, so only the calling thread shows them, and
 * damaged-record notices are shown once. Connections stay in connections_ between runs and are
 * made again when missing or closed.
 */
#include "register/table_scan.h"

#include <algorithm>
#include <limits>
#include <thread>
#include <utility>

namespace {

// A table smaller than this is read in one part: a thread costs more.
constexpr qint64 kSmallestSplit = 20000;
constexpr unsigned kMostParts = 4;

}  // namespace

// One connection of its own, whose messages wait until the pass is over, as
// only the calling thread may show them.
struct TableScan::Part {
    explicit Part(const TableDef& def) : access(def, messages, TableUse::Read) {}

    RecordingErrorManager messages;
    TableAccess access;
};

TableScan::TableScan(TableAccess& access, ErrorManager& errors)
    : access_(access),
      errors_(errors),
      def_(access.def()),
      parts_(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, kMostParts))) {
    def_.path = [path = access.path()] { return path; };
}

TableScan::~TableScan() = default;

TableScan::Part* TableScan::part(int index) {
    // The vector grows on demand; a missing or closed part is made anew.
    if (static_cast<int>(connections_.size()) <= index) connections_.resize(index + 1);
    std::unique_ptr<Part>& part = connections_[index];
    if (part && part->access.isOpen()) return part.get();
    part = std::make_unique<Part>(def_);
    const bool opened = part->access.open();
    // The table's own open has told of a read-only file or rebuilt keys.
    for (const ErrorMessage& message : part->messages.messages)
        if (message.severity == Severity::Fatal) errors_.show(message);
    part->messages.messages.clear();
    // A failed open gives null, and run then returns false.
    return opened ? part.get() : nullptr;
}

std::vector<std::pair<qint64, qint64>> TableScan::ranges(int count) {
    ReadRequest request;
    request.limit = 1;
    // One record read forward and one backward give the lowest and highest stored positions.
    const std::vector<StoredRecord> first = access_.read(request);
    request.backward = true;
    const std::vector<StoredRecord> last = access_.read(request);
    // An empty table gives no ranges: run visits nothing and returns true.
    if (first.empty() || last.empty()) return {};
    // Ranges run from after their first value up to their second, so low is one below the first
    // position: positions 1 to 100 in 2 parts give ranges 0 to 50 and 50 to 100.
    const qint64 low = first.front().position - 1;
    const qint64 high = last.front().position;
    // A span below kSmallestSplit, or a table that cannot be passed in parts, is read in one part.
    if (high - low < kSmallestSplit || !access_.passesInParts()) count = 1;
    std::vector<std::pair<qint64, qint64>> result;
    for (int i = 0; i < count; ++i)
        result.emplace_back(low + (high - low) * i / count, low + (high - low) * (i + 1) / count);
    result.back().second = std::numeric_limits<qint64>::max();  // records added meanwhile
    return result;
}

bool TableScan::readPart(Part& part, qint64 after, qint64 last, int index, const Visit& visit,
                         const std::vector<int>& fields) {
    return part.access.pass(after, last, fields,
                            [&](const StoredRecord& record) { visit(index, record); });
}

bool TableScan::run(const Visit& visit, const std::vector<int>& fields) {
    const auto spans = ranges(parts_);
    std::vector<Part*> used;
    for (int i = 0; i < static_cast<int>(spans.size()); ++i) {
        Part* p = part(i);
        if (!p) return false;
        used.push_back(p);
    }
    // char rather than bool, because vector<bool> packs bits and threads writing to neighbouring
    // elements would share storage.
    std::vector<char> done(spans.size(), 0);
    std::vector<std::thread> threads;
    for (size_t i = 1; i < spans.size(); ++i)
        threads.emplace_back([&, i] {
            done[i] = readPart(*used[i], spans[i].first, spans[i].second, int(i), visit, fields);
        });
    if (!spans.empty())
        done[0] = readPart(*used[0], spans[0].first, spans[0].second, 0, visit, fields);
    for (std::thread& thread : threads)
        thread.join();
    bool ok = true;
    bool damageTold = false;
    // Reset every run, so it tells only about this run.
    incomplete_ = false;
    for (size_t i = 0; i < used.size(); ++i) {
        // Damage is told once, however many parts met it.
        for (const ErrorMessage& message : used[i]->messages.messages)
            if (message.code != ErrorCode::DamagedRecord || !std::exchange(damageTold, true))
                errors_.show(message);
        incomplete_ = incomplete_ || used[i]->access.metDamagedRecords();
        used[i]->messages.messages.clear();
        // One failed part makes the whole run false.
        ok = ok && done[i];
    }
    return ok;
}
