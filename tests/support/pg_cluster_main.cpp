// Starts or stops the PostgreSQL cluster the tests share: ctest's setup and
// cleanup steps around every test that needs it.
#include <QCoreApplication>
#include <QTextStream>

#include "support/pg_cluster.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    PgCluster& cluster = PgCluster::shared();
    cluster.keepRunning();
    QString failure;
    if (args.value(1) == QLatin1String("start"))
        failure = cluster.start();
    else if (args.value(1) == QLatin1String("stop"))
        failure = cluster.stop();
    else
        failure = QStringLiteral("usage: pg_test_cluster start|stop");
    if (failure.isEmpty()) return 0;
    QTextStream(stderr) << failure << '\n';
    return 1;
}
