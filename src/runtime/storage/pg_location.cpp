#include "runtime/storage/pg_location.h"

#include <QUrl>
#include <QUrlQuery>

namespace {

const QString kSchemaParameter = QStringLiteral("schema");

QString queryValue(const QUrlQuery& query, const QString& name) {
    // FullyDecoded undoes percent-escapes, so a value reads as the user meant it rather than as it
    // was encoded in the URI.
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

// The value libpq falls back on when neither the URI nor its parameters
// give one.
QString orDefault(const QString& value, const char* variable, const QString& fallback) {
    // An empty value counts as not given: the environment variable is tried next, then the
    // fallback. With no host in the URI and PGHOST unset, the host comes out as "localhost".
    if (!value.isEmpty()) return value;
    const QString fromEnvironment = qEnvironmentVariable(variable);
    return fromEnvironment.isEmpty() ? fallback : fromEnvironment;
}

}  // namespace

bool PgLocation::isServer(const QString& location) {
    return location.startsWith(QLatin1String("postgresql://"), Qt::CaseInsensitive) ||
           location.startsWith(QLatin1String("postgres://"), Qt::CaseInsensitive);
}

std::optional<PgLocation> PgLocation::parse(const QString& location) {
    if (!isServer(location)) return std::nullopt;
    // StrictMode makes a malformed URI invalid instead of letting QUrl repair it, so parse returns
    // nothing for it.
    QUrl url(location, QUrl::StrictMode);
    if (!url.isValid()) return std::nullopt;
    PgLocation result;
    result.table = url.fragment(QUrl::FullyDecoded);
    QUrlQuery query(url);
    result.schema = queryValue(query, kSchemaParameter);
    if (result.schema.isEmpty()) result.schema = QStringLiteral("public");
    // The schema item and the fragment belong to this program and not to libpq, so both are taken
    // out before conninfo is written.
    query.removeAllQueryItems(kSchemaParameter);
    url.setQuery(query);
    url.setFragment({});
    result.conninfo = url.toString(QUrl::FullyEncoded);
    result.host =
        orDefault(url.host().isEmpty() ? queryValue(query, QStringLiteral("host")) : url.host(),
                  "PGHOST", QStringLiteral("localhost"));
    // QUrl::port() gives -1 when the URI has no port, so only a positive value is used; otherwise
    // the port query item, PGPORT or "5432" applies.
    result.port = orDefault(
        url.port() > 0 ? QString::number(url.port()) : queryValue(query, QStringLiteral("port")),
        "PGPORT", QStringLiteral("5432"));
    // The path "/vetdocs" loses its leading slash and gives "vetdocs"; an empty path falls back on
    // the dbname query item.
    QString database = url.path(QUrl::FullyDecoded).mid(1);
    if (database.isEmpty()) database = queryValue(query, QStringLiteral("dbname"));
    // Without a database, the chain goes on to PGDATABASE and then to the user: the URI's user
    // name, PGUSER, or the USER environment variable.
    result.database = orDefault(database, "PGDATABASE",
                                orDefault(url.userName(), "PGUSER", qEnvironmentVariable("USER")));
    return result;
}

QString PgLocation::refusal(const QString& folder) {
    const QUrl url(folder, QUrl::StrictMode);
    // A fragment makes the location a table rather than a folder, so it is refused here like a URI
    // that does not parse.
    if (!parse(folder) || url.hasFragment())
        return QStringLiteral(
            "Адрес сервера БД записан неверно. Образец: "
            "postgresql://пользователь@сервер:5432/база?schema=схема");
    // A password can sit in the URI's user info or in a password query item; either one refuses
    // the folder.
    if (!url.password().isEmpty() || QUrlQuery(url).hasQueryItem(QStringLiteral("password")))
        return QStringLiteral(
            "В адресе сервера БД не должно быть пароля: адрес виден в списке БД и в "
            "сообщениях. Уберите пароль из адреса и укажите его в файле ~/.pgpass "
            "(строка «сервер:порт:база:пользователь:пароль», права 0600), в файле служб "
            "PostgreSQL (~/.pg_service.conf) или в переменной окружения PGPASSWORD.");
    // An empty string tells the caller that the folder can be used.
    return {};
}

QString PgLocation::tableIn(const QString& folder, const QString& name) {
    return folder + u'#' + name;
}

QString PgLocation::folderOf(const QString& location) {
    // The split is at the last '#'; a location without one is a folder already and comes back
    // whole.
    const qsizetype mark = location.lastIndexOf(u'#');
    return mark < 0 ? location : location.left(mark);
}

QString PgLocation::readable() const {
    QString text =
        QStringLiteral("сервер %1:%2, база %3, схема %4").arg(host, port, database, schema);
    if (!table.isEmpty()) text += QStringLiteral(", таблица ") + table;
    return text;
}

QString storeDisplayName(const QString& location) {
    // File paths come back unchanged; a server URI that does not parse is shown as a fixed label,
    // never as the raw URI.
    if (!PgLocation::isServer(location)) return location;
    const std::optional<PgLocation> server = PgLocation::parse(location);
    return server ? server->readable() : QStringLiteral("сервер БД");
}
