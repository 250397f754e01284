#include "store_kind_fixture.h"

#include <QFile>

#include "storage_support.h"
#include "support/temp_folder.h"

namespace {

// Each table a file "name.dat" in a temporary folder.
class SqliteTestStore : public TestStore {
public:
    QString location(const QString& name) const override {
        return folder_.file(name + QStringLiteral(".dat"));
    }
    bool exists(const QString& name) const override { return QFile::exists(location(name)); }
    bool isHeldOpen(const QString& name) const override { return isFileOpen(location(name)); }
    QByteArray contents(const QString& name) const override { return fileBytes(location(name)); }

private:
    TempFolder folder_;
};

}  // namespace

std::vector<StoreKind> storeKinds() {
    return {
        {"sqlite", [] { return std::make_unique<SqliteTestStore>(); }},
    };
}

std::string storeKindName(const ::testing::TestParamInfo<StoreKind>& info) {
    return info.param.name;
}
