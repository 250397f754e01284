/*
 * Builds repeatable, realistic certificate records and a cached data folder of them that the
 * benchmark programs share. It also provides a probe of peak memory and a shared main() that sets
 * up Qt before Google Benchmark runs. certificateFolder uses forma3At to point the certificate
 * table at a scratch file, then primes each record and fills it through fillCertificate inside one
 * transaction. fillCertificate draws every field from a Draw seeded by the record's index. Call
 * resetPeakMemory before the measured work and peakMemoryMegabytes after it, so the peak belongs
 * to that work alone.
 */
#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <random>

#include "data/forma3.h"
#include "data/schema.h"
#include "runtime/core/day_date.h"
#include "runtime/core/error_manager.h"
#include "runtime/storage/table_access.h"
#include "runtime/ui/settings_file.h"

using namespace Qt::StringLiterals;

// Outside any namespace, as Qt's resource initialiser must be called.
static void initResources() {
    Q_INIT_RESOURCE(resources);
}

namespace {

// Bump when fillCertificate changes, so that older folders are not reused.
constexpr int kGeneratorVersion = 1;
// fillCertificate turns an index into an issue day by integer division. Indexes 0–54 fall on 1
// January 2019, 55–109 on the next day, and 100,000 certificates span about 1,818 days.
constexpr int kCertificatesPerDay = 55;

// Draw::company treats "ИП" and "КФХ" apart: they are followed by a person's name, while every
// other form wraps a company name in quotes.
const QStringList kForms = {u"ООО"_s, u"АО"_s, u"ЗАО"_s, u"ОАО"_s, u"СПК"_s, u"ИП"_s, u"КФХ"_s};
const QStringList kCompanies = {u"Агрокомплекс Кубань"_s,
                                u"Мясокомбинат Тихорецкий"_s,
                                u"Рассвет"_s,
                                u"Кубанская нива"_s,
                                u"Южный мясной двор"_s,
                                u"Молочная ферма Заря"_s,
                                u"Птицефабрика Лабинская"_s,
                                u"Агрофирма Победа"_s,
                                u"Торговый дом Юг"_s,
                                u"Продторг"_s,
                                u"Донской бекон"_s,
                                u"Ахтарский рыбозавод"_s};
const QStringList kPeople = {u"Иванов Сергей Петрович"_s, u"Ткаченко Ольга Викторовна"_s,
                             u"Шевченко Андрей Ильич"_s, u"Кравец Наталья Юрьевна"_s,
                             u"Бондаренко Пётр Семёнович"_s};
const QStringList kProducts = {u"Мясо говядины замороженное в блоках"_s,
                               u"Свинина охлаждённая в полутушах"_s,
                               u"Мясо птицы (цыплята-бройлеры) охлаждённое"_s,
                               u"Молоко коровье сырое"_s,
                               u"Яйцо куриное пищевое столовое"_s,
                               u"Рыба мороженая (толстолобик)"_s,
                               u"Мёд натуральный цветочный"_s,
                               u"Шкуры КРС мокросолёные"_s,
                               u"Колбасные изделия варёные"_s,
                               u"Сыр полутвёрдый «Российский»"_s};
const QStringList kPacking = {u"картонные коробки"_s, u"полимерные ящики"_s, u"без упаковки"_s,
                              u"металлические бидоны"_s, u"мешки полипропиленовые"_s};
const QStringList kMarking = {u"имеется"_s, u"этикетка производителя"_s, u"клеймо ветнадзора"_s};
const QStringList kCities = {u"Краснодар"_s, u"Тихорецк"_s,   u"Армавир"_s,        u"Ейск"_s,
                             u"Лабинск"_s,   u"Кропоткин"_s,  u"Новороссийск"_s,   u"Сочи"_s,
                             u"Майкоп"_s,    u"Ставрополь"_s, u"Ростов-на-Дону"_s, u"Москва"_s};
const QStringList kStreets = {u"Ленина"_s,  u"Красная"_s,      u"Северная"_s,      u"Мира"_s,
                              u"Садовая"_s, u"Промышленная"_s, u"Комсомольская"_s, u"Заводская"_s};
const QStringList kResults = {u"Признано годным для реализации без ограничений"_s,
                              u"Признано годным для реализации"_s,
                              u"Признано годным для промышленной переработки"_s};
const QStringList kPlates = {u"А123ВС 93"_s, u"К456ОР 123"_s, u"М789ТУ 23"_s, u"Е321КХ 61"_s};
// Month names in calendar order, indexed by QDate::month() - 1 in fillDateBlock.
const QStringList kMonths = {u"января"_s,   u"февраля"_s, u"марта"_s,  u"апреля"_s,
                             u"мая"_s,      u"июня"_s,    u"июля"_s,   u"августа"_s,
                             u"сентября"_s, u"октября"_s, u"ноября"_s, u"декабря"_s};

// Gives each certificate index its own random sequence. Each call advances the generator, so the
// order and number of calls in fillCertificate decide every field after them.
class Draw {
public:
    // The seed is computed in unsigned arithmetic and wraps modulo 2^32. Index 0 gives seed 17,
    // and index 1 gives 2654435778.
    explicit Draw(int index) : random_(static_cast<unsigned>(index) * 2654435761u + 17) {}
    // Returns 0 … n-1 as the remainder of one 32-bit draw, so n must be positive.
    int below(int n) { return static_cast<int>(random_() % static_cast<unsigned>(n)); }
    // Returns a reference into the list, which must not be empty.
    const QString& from(const QStringList& list) { return list[below(list.size())]; }
    // True when a draw in 0…99 is below p, so percent(20) holds for about a fifth of calls.
    bool percent(int p) { return below(100) < p; }

    // Takes two draws either way, for example "ООО «Рассвет»" or "ИП Иванов Сергей Петрович".
    QString company() {
        const QString form = from(kForms);
        if (form == u"ИП"_s || form == u"КФХ"_s) return form + u' ' + from(kPeople);
        return form + u" «"_s + from(kCompanies) + u'»';
    }
    // Takes three draws: city, street, and a house number from 1 to 250.
    QString address() {
        return u"г. "_s + from(kCities) + u", ул. "_s + from(kStreets) + u", "_s +
               QString::number(1 + below(250));
    }
    // A date 0 to 29 days before `around`, never after it.
    QString date(qint32 around) { return DayDate::format(around - below(30)); }

private:
    std::mt19937 random_;
};

// Stores the day both as its day number and split into day, month name and two-digit year. For
// example, 2021 becomes 21.
void fillDateBlock(RecordBuffer& r, qint32 day) {
    const QDate date = DayDate::toDate(day);
    r.setInteger(FR3::DATAV, day);
    r.setInteger(FR3::DAY, date.day());
    r.setText(FR3::MES, kMonths[date.month() - 1]);
    r.setInteger(FR3::GOD, date.year() % 100);
}

// Uses the day after issue and one draw for the city.
void fillBackSide(RecordBuffer& r, Draw& draw, qint32 day) {
    r.setText(FR3::S20, DayDate::format(day + 1));
    r.setText(FR3::S21, draw.from(kCities));
    r.setText(FR3::S22, u"П"_s);
    r.setText(FR3::S201, u"осмотрено"_s);
}

}  // namespace

namespace BenchSupport {

// The same index gives the same record, because the Draw is seeded only from the index and the
// draws run in a fixed order. The optional S31, S151 and back-side fields take draws only when
// chosen, so every later field shifts with them.
void fillCertificate(RecordBuffer& r, int index) {
    Draw draw(index);
    // Index 110 gives 110 / 55 = 2, which is 3 January 2019.
    const qint32 day = DayDate::fromDate(QDate(2019, 1, 1)) + index / kCertificatesPerDay;
    // The first draw sets the status: 0–89 "Выдано" (90%), 90–96 "Испорчено" (7%), 97–99 "Образец"
    // (3%).
    const int status = draw.below(100);
    r.setInteger(FR3::NFORM, 1000 + index);
    r.setText(FR3::COMMENT, status < 90   ? u"Выдано"_s
                            : status < 97 ? u"Испорчено"_s
                                          : u"Образец"_s);
    r.setInteger(FR3::CHEK, draw.percent(20) ? 1 : 0);
    fillDateBlock(r, day);
    // Keeps only the first two words of the product name.
    r.setText(FR3::OPIS, draw.from(kProducts).section(u' ', 0, 1));
    r.setText(FR3::Z1, u"Краснодарский край"_s);
    r.setText(FR3::Z2, u"г. "_s + draw.from(kCities));
    r.setText(FR3::Z3, u"ГБУ «Управление ветеринарии г. Краснодара»"_s);
    const QString recipient = draw.company();
    // The first word of the recipient, which is its form, such as "ООО".
    r.setText(FR3::S1, recipient.section(u' ', 0, 0));
    r.setText(FR3::S2, recipient + u", "_s + draw.address());
    r.setText(FR3::S3, draw.from(kProducts));
    if (draw.percent(30)) r.setText(FR3::S31, draw.from(kProducts));
    // A quantity from 50 to 20,049 kg.
    r.setText(FR3::KOL, QString::number(50 + draw.below(20000)) + u" кг"_s);
    r.setText(FR3::UP, draw.from(kPacking));
    r.setText(FR3::MK, draw.from(kMarking));
    r.setText(FR3::S5, draw.company() + u", "_s + draw.address());
    r.setText(FR3::DATAVUR, draw.date(day));
    r.setText(FR3::S8, draw.from(kResults));
    r.setText(FR3::S11, draw.address());
    r.setText(FR3::S13, u"автомобильным транспортом, гос. № "_s + draw.from(kPlates) +
                            u", по маршруту "_s + draw.from(kCities) + u" — "_s +
                            draw.from(kCities));
    r.setText(FR3::S14, draw.company());
    r.setText(FR3::S142, draw.address());
    r.setText(FR3::S141, u"ТТН № "_s + QString::number(draw.below(9000) + 1) + u" от "_s +
                             DayDate::format(day));
    if (draw.percent(25))
        r.setText(FR3::S151, u"Протокол испытаний № "_s + QString::number(draw.below(900) + 1) +
                                 u" от "_s + draw.date(day) + u", ГБУ «Кропоткинская МВЛ»"_s);
    r.setText(FR3::S17, u"Продукция получена от здоровых животных"_s);
    r.setText(FR3::S18, u"Хозяйство благополучно по заразным болезням животных"_s);
    if (draw.percent(10)) fillBackSide(r, draw, day);
    r.setText(FR3::P1, u"Водитель"_s);
    r.setText(FR3::P2, draw.from(kPeople).section(u' ', 0, 0));
    r.setText(FR3::P3, u"Ветеринарный врач"_s);
    r.setText(FR3::P4, u"Козлова Е. Н."_s);
}

// Copies the schema's FORMA3 definition and replaces its path with a callable that captures `path`
// by value. messageName gets the same callable, so messages name this file.
TableDef forma3At(const QString& path) {
    TableDef copy = vetdocsSchema().table(FR3::layout().label());
    copy.path = [path] { return path; };
    copy.messageName = copy.path;
    return copy;
}

// The folder name carries the generator version and the count, so a different count or generator
// gets its own folder. The presence of forma3.dat alone marks the folder as finished.
QString certificateFolder(int count) {
    const QString root = QStringLiteral("/tmp/vetdocs-bench/");
    const QString folder =
        root + QStringLiteral("certificates-v%1-%2/").arg(kGeneratorVersion).arg(count);
    if (QFile::exists(folder + u"forma3.dat"_s)) return folder;

    // Built aside and renamed, so that an interrupted build leaves nothing
    // that looks finished.
    const QString building =
        root + QStringLiteral("building-%1-%2/").arg(count).arg(QCoreApplication::applicationPid());
    // The process id in the building name keeps concurrent runs apart. Removing the folder first
    // discards leftovers of an earlier run that had the same id.
    QDir(building).removeRecursively();
    QDir().mkpath(building);
    const TableDef def = forma3At(building + u"forma3.dat"_s);
    ConsoleErrorManager errors;
    TableAccess forma3(def, errors);
    if (!forma3.open()) qFatal("cannot create %s", qPrintable(building));
    // All inserts share one transaction. The first failed insert returns false, and built becomes
    // false.
    const bool built = forma3.transaction([&] {
        for (int i = 0; i < count; ++i) {
            forma3.prime();
            fillCertificate(forma3.record(), i);
            if (!forma3.insert()) return false;
        }
        return true;
    });
    forma3.close();
    if (!built) qFatal("cannot fill %s", qPrintable(building));
    if (!QDir().rename(building, folder)) QDir(building).removeRecursively();  // built meanwhile
    return folder;
}

// Writing "5" to clear_refs makes Linux restart VmHWM from the current resident size. If the file
// cannot be opened, the peak keeps covering the whole process.
void resetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// A line such as "VmHWM:   204800 kB" is cut after its six-character label, trimmed, and its first
// token read as kB. That example yields 200. Returns 0 when the file or the line is missing.
double peakMemoryMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// The platform variable is set before the application object exists, since Qt picks its platform
// when constructed. The Qt application is built before benchmark::Initialize parses the arguments.
// The function returns 0 whatever the benchmarks report.
int runBenchmarks(int argc, char** argv, QtNeed need) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QGuiApplication> app;
    // Windows the benchmarks open keep their places in a file of their own,
    // not in the folder the benchmark was started from.
    const QTemporaryDir settings;
    // The QTemporaryDir outlives every benchmark, because it is destroyed only when this function
    // returns.
    if (need == QtNeed::Widgets) {
        initResources();
        app = std::make_unique<QApplication>(argc, argv);
        SettingsFile::instance().setPath(settings.filePath(QStringLiteral("vetdocs.INI")));
    } else {
        app = std::make_unique<QGuiApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace BenchSupport
