#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// One test's own place in a store: where its tables live, and what the tests
// ask of the store behind the table layer's back.
class TestStore {
public:
    virtual ~TestStore() = default;
    // The location of the table called name, as TableDef::path gives it.
    virtual QString location(const QString& name) const = 0;
    // Whether the table is there: it has been created.
    virtual bool exists(const QString& name) const = 0;
    // Whether this process holds the table open.
    virtual bool isHeldOpen(const QString& name) const = 0;
    // All the store holds of the table, to show that nothing changed.
    virtual QByteArray contents(const QString& name) const = 0;
};

// A store the table layer runs on.
struct StoreKind {
    std::string name;
    // A fresh place, gone with the object.
    std::function<std::unique_ptr<TestStore>()> make;
};

inline void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

// Every store the behaviour every store must share is tested on.
std::vector<StoreKind> storeKinds();
std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info);

// A test run once on each store, in a fresh place of its own:
// INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::ValuesIn(storeKinds()), storeKindName);
// Read-only refusal is asked of a store, as of an SQLite file, through
// StorageHooks::denyWrite with the table's location.
class StoreTest : public ::testing::TestWithParam<StoreKind> {
protected:
    QString location(const QString& name) const { return store->location(name); }

    std::unique_ptr<TestStore> store = GetParam().make();
};
