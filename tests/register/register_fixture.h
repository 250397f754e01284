/*
 * Gives register tests a fresh work folder and data folder, optionally a schema on the test
 * server, and an opened RegisterModel whose WindowContext sends errors to a RecordingErrorManager.
 * Tests write certificates through add(), which inserts into the model's own certificate table.
 * They read the list back through numbers(), listed() and search(), which decode NFORM from stored
 * images. TearDown undoes SetUp in reverse: windows, model, context, folders, then the server
 * schema.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <memory>
#include <optional>
#include <vector>

#include "data/data_folder.h"
#include "data/forma3.h"
#include "data/schema.h"
#include "register/register_model.h"
#include "runtime/ui/browse_source.h"
#include "runtime/ui/settings_file.h"
#include "runtime/ui/window_context.h"
#include "support/pg_cluster.h"
#include "support/temp_folder.h"

// One certificate as a test writes it.
struct Cert {
    qint64 number = 0;
    QString recipient;
    qint32 date = 0;
    QString destination;
    QString product;  // FR3:S3
};

// A register over a fresh data folder, opened, with certificates added
// through its own table. The folder is a schema of the test server where
// onServer() says so.
class RegisterFixture : public ::testing::Test {
protected:
    // Derived fixtures override this to run the same tests against a server folder.
    virtual bool onServer() const { return false; }

    void SetUp() override {
        // The work folder is set before anything is activated, so settings and folders resolve
        // under this test's temporary path.
        DataFolder::setWorkFolder(work.path());
        QString folder = data.path();
        if (onServer()) {
            server_.emplace(QStringLiteral("register"));
            ASSERT_TRUE(server_->failure().isEmpty()) << server_->failure().toStdString();
            folder = server_->folder();
        }
        // Any truthy value from activate() fails setup, so the folder must open cleanly.
        ASSERT_FALSE(DataFolder::activate(folder));
        SettingsFile::instance().setPath(work.file(QStringLiteral("vetdocs.INI")));
        context = std::make_unique<WindowContext>(RegisterModel::kProcedure, vetdocsSchema(),
                                                  std::make_unique<RecordingErrorManager>());
        model = std::make_unique<RegisterModel>(*context);
        ASSERT_TRUE(model->open());
    }
    void TearDown() override {
        // A popup is a top-level widget too, deleted with its owner.
        std::vector<QPointer<QWidget>> windows;
        // Windows are collected through QPointer first. Deleting one owner can also delete other
        // top-level widgets, such as its popups, and their pointers then read null instead of
        // dangling.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (!widget->parentWidget()) windows.emplace_back(widget);
        for (const QPointer<QWidget>& window : windows)
            delete window.data();
        // The model goes before the context it was built on, and the folders and server go only
        // after both.
        model.reset();
        context.reset();
        DataFolder::setWorkFolder({});
        DataFolder::activate({});
        server_.reset();
    }

    TableAccess& table() { return model->certificates(); }
    RecordingErrorManager& errors() {
        return static_cast<RecordingErrorManager&>(context->errors());
    }

    qint64 add(const Cert& c) {
        TableAccess& t = table();
        // prime() readies the table's record for a new insert before its fields are set.
        t.prime();
        RecordBuffer& r = t.record();
        r.setInteger(FR3::NFORM, c.number);
        r.setText(FR3::S2, c.recipient);
        r.setInteger(FR3::DATAV, c.date);
        r.setText(FR3::S14, c.destination);
        r.setText(FR3::S3, c.product);
        r.setText(FR3::OPIS, c.recipient.left(25));
        EXPECT_TRUE(t.insert());
        // This returns the stored position of the inserted record. A failed insert is recorded as
        // a test failure, but the position is still returned.
        return t.position();
    }
    std::vector<qint64> add(std::initializer_list<Cert> certs) {
        std::vector<qint64> positions;
        // All inserts go in one transaction, and the lambda returns true so it is kept.
        table().transaction([&] {
            for (const Cert& c : certs)
                positions.push_back(add(c));
            return true;
        });
        return positions;
    }

    // Every row the source holds, first to last, as numbers.
    static std::vector<qint64> numbers(BrowseSource& source) {
        // This reads at most 1000 rows from the start, which is more than any test adds.
        return numbersOf(source.next(nullptr, 1000));
    }
    static std::vector<qint64> numbersOf(const std::vector<StoredRecord>& rows) {
        std::vector<qint64> result;
        RecordBuffer record(FR3::layout());
        for (const StoredRecord& row : rows) {
            record.setImage(row.image);
            result.push_back(record.integer(FR3::NFORM));
        }
        return result;
    }
    std::vector<qint64> listed() { return numbers(*model->makeSource()); }

    // The register searching for text, as [Найти] does.
    std::vector<qint64> search(const QString& text) {
        // The text is set and find is run, then the list is taken from a fresh source.
        model->setQuery(text);
        model->find();
        return listed();
    }

    TempFolder work;
    TempFolder data;
    std::optional<PgTestSchema> server_;  // the server folder's schema, if any
    std::unique_ptr<WindowContext> context;
    std::unique_ptr<RegisterModel> model;
};
