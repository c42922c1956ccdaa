// corvane install DIR [--orders N] [--seed S] [--force] [--dialect 0|1] [--database URL [--server-role
// NAME]]: lays out a complete demo installation in DIR.
#include "host/client/Command.h"

#include "host/data/Database.h"
#include "host/data/DemoData.h"
#include "host/data/PostgresInstall.h"
#include "host/data/SqlConnection.h"
#include "host/data/Statement.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/IniFile.h"
#include "platform/system/RegistryStoreWriter.h"
#include "platform/system/SystemInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

namespace {

using corvane::err;
using corvane::out;

const QString RegistryKey = QStringLiteral("Software\\NRV\\Corvane");

bool parseCount(const QString& text, qint64 low, qint64 high, qint64* value) {
    bool ok = false;
    const qint64 v = text.toLongLong(&ok);
    if (!ok || v < low || v > high)
        return false;
    *value = v;
    return true;
}

// Both settings files hold secrets (the shared key, a mail or database password): the owner's alone.
bool writeIni(platform::IniFile& ini, const QString& what) {
    QString error;
    if (ini.UpdateFile(&error, platform::FileAccess::Private))
        return true;
    err(QStringLiteral("corvane install: cannot write %1: %2").arg(what, error));
    return false;
}

// The picture converter library, built beside this program, goes to the installation's C_KTBIN
// under the name the platform's library loading maps "KTBmpToFile.dll" to.
bool installConverterLibrary(const QDir& installation) {
    const QString library = QStringLiteral("KTBmpToFile.so");
    const QString source = QFileInfo(platform::executableFileName()).dir().filePath(library);
    const QString target = installation.filePath(QStringLiteral("C_KTBIN/") + library);
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        err(QStringLiteral("corvane install: cannot copy the picture converter library %1 to %2")
                .arg(source, target));
        return false;
    }
    return true;
}

bool createPrivateFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

QStringList columnTexts(host::Database& db, const QString& sql) {
    QStringList texts;
    host::Statement s = db.prepare(sql);
    while (s.step())
        texts << s.text(0);
    return texts;
}

// The key clients present to a networked application server of this installation.
QString newSharedKey() {
    QByteArray bytes(32, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

int install(const QStringList& args) {
    QString folder;
    qint64 orders = 50;
    qint64 seed = 1;
    qint64 dialect = 0;
    QString databaseUrl;
    QString serverRole = QString::fromLatin1(host::PostgresInstall::DefaultServerRole);
    bool force = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--database") || a == QLatin1String("--server-role")) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("corvane install: %1 needs a value").arg(a));
                return 2;
            }
            (a == QLatin1String("--database") ? databaseUrl : serverRole) = args[++i];
            if (a == QLatin1String("--database") && !host::isPostgresUrl(databaseUrl)) {
                err(QStringLiteral("corvane install: --database takes a postgresql:// URL; without it the "
                                   "installation runs on its embedded database"));
                return 2;
            }
        } else if (a == QLatin1String("--dialect")) {
            if (i + 1 >= args.size() || !parseCount(args[i + 1], 0, 1, &dialect)) {
                err(QStringLiteral("corvane install: --dialect needs 0 or 1"));
                return 2;
            }
            ++i;
        } else if (a == QLatin1String("--orders") || a == QLatin1String("--seed")) {
            qint64* target = a == QLatin1String("--orders") ? &orders : &seed;
            const qint64 high = a == QLatin1String("--orders") ? 1000000 : std::numeric_limits<qint64>::max();
            if (i + 1 >= args.size() || !parseCount(args[i + 1], 0, high, target)) {
                err(QStringLiteral("corvane install: %1 needs a whole number from 0 to %2").arg(a).arg(high));
                return 2;
            }
            ++i;
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            err(QStringLiteral("corvane install: unexpected argument \"%1\"").arg(a));
            return 2;
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty()) {
        err(QStringLiteral("usage: corvane install DIR [--orders N] [--seed S] [--force] [--dialect 0|1] "
                           "[--database URL [--server-role NAME]]"));
        return 2;
    }

    const QDir dir(QFileInfo(folder).absoluteFilePath());
    QStringList newSubfolders;
    const QString dbPath = dir.filePath(QStringLiteral("S_DATA/SDTest.db"));
    // An installation's files are replaced only when asked: its database would be lost.
    QStringList present;
    for (const QString& file : {QStringLiteral("registry.ini"), QStringLiteral("CorvaneC.ini"),
                                QStringLiteral("CorvaneS.ini"), QStringLiteral("S_DATA/SDTest.db")}) {
        if (QFileInfo::exists(dir.filePath(file)))
            present.append(file);
    }
    if (!present.isEmpty() && !force) {
        err(QStringLiteral(
                "corvane install: an installation already exists in %1 (%2); add --force to replace it, "
                "or install into another folder")
                .arg(QDir::toNativeSeparators(dir.absolutePath()), present.join(QStringLiteral(", "))));
        return 1;
    }
    // A failed install takes away the folders it made, so no skeleton is left behind.
    QStringList made;
    for (QDir up(dir.absolutePath()); !up.exists(); up.setPath(QFileInfo(up.absolutePath()).absolutePath()))
        made.prepend(up.absolutePath());
    bool succeeded = false;
    const auto removeMade = qScopeGuard([&] {
        if (succeeded)
            return;
        QFile::remove(dbPath);
        QFile::remove(dir.filePath(QStringLiteral("C_KTBIN/KTBmpToFile.so")));
        for (const QString& sub : {QStringLiteral("C_DATA"), QStringLiteral("Log"), QStringLiteral("S_DATA"),
                                   QStringLiteral("Help"), QStringLiteral("C_KTBIN")})
            if (made.isEmpty() && newSubfolders.contains(sub))
                QDir().rmdir(dir.filePath(sub));
        if (!made.isEmpty())
            QDir(made.first()).removeRecursively();
    });
    // Customer data and the database are the owner's alone; the rest is shared as any files are.
    for (const QString& sub : {QStringLiteral("C_DATA"), QStringLiteral("Log"), QStringLiteral("S_DATA"),
                               QStringLiteral("Help"), QStringLiteral("C_KTBIN")}) {
        const bool data = sub == QLatin1String("C_DATA") || sub == QLatin1String("S_DATA");
        if (!QFileInfo::exists(dir.filePath(sub)))
            newSubfolders << sub;
        if (!platform::makeFolder(dir.filePath(sub),
                                  data ? platform::FileAccess::Private : platform::FileAccess::Shared)) {
            err(QStringLiteral("corvane install: cannot create %1").arg(dir.filePath(sub)));
            return 1;
        }
    }
    for (const QString& file : {dbPath, dbPath + QStringLiteral("-journal"), dbPath + QStringLiteral("-wal"),
                                dbPath + QStringLiteral("-shm")}) {
        if (QFileInfo::exists(file) && !QFile::remove(file)) {
            err(QStringLiteral("corvane install: cannot replace %1").arg(QDir::toNativeSeparators(file)));
            return 1;
        }
    }

    if (!installConverterLibrary(dir))
        return 1;

    // Database first: when it fails, no settings point at a missing file.
    QElapsedTimer timer;
    timer.start();
    host::DemoSummary summary;
    QStringList users;
    QStringList types;
    // The database file is made private before the database is written into it; its journals take
    // its mode.
    if (!createPrivateFile(dbPath)) {
        err(QStringLiteral("corvane install: cannot create %1").arg(QDir::toNativeSeparators(dbPath)));
        return 1;
    }
    try {
        host::Database db(dbPath, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions options;
        options.orders = int(orders);
        options.seed = quint64(seed);
        summary = host::DemoData::generate(db, options);
        users = columnTexts(db, QStringLiteral("SELECT MF001 || ' ' || MF002 FROM ADMMF ORDER BY MF001"));
        types = columnTexts(db, QStringLiteral("SELECT MQ001 || ' ' || MQ002 FROM CMSMQ WHERE MQ003 = '%1' "
                                               "ORDER BY MQ001")
                                    .arg(QLatin1String(host::DemoData::VoucherKind)));
    } catch (const host::DatabaseError& e) {
        QFile::remove(dbPath);
        err(QStringLiteral("corvane install: %1").arg(e.text()));
        return 1;
    }
    // The same data into PostgreSQL for the application server; the host's own services keep the file.
    if (!databaseUrl.isEmpty()) {
        try {
            host::Database source(dbPath);
            const host::SqlConnectionPtr target = host::openSqlConnection(databaseUrl);
            host::PostgresInstall::copyDatabase(source, *target);
            host::PostgresInstall::grantServerRole(*target, serverRole);
        } catch (const host::DatabaseError& e) {
            QFile::remove(dbPath);
            err(QStringLiteral("corvane install: %1").arg(e.text()));
            return 1;
        }
    }

    const QString root = QDir::toNativeSeparators(dir.absolutePath());
    const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
    platform::RegistryStoreWriter registry(registryFile);
    registry.writeString(RegistryKey, QStringLiteral("ClientPath"), root);
    registry.writeString(RegistryKey, QStringLiteral("ServerPath"), root);
    registry.writeString(RegistryKey, QStringLiteral("ProfileType"), QStringLiteral("0"));
    QString error;
    if (!registry.save(&error)) {
        err(QStringLiteral("corvane install: cannot write %1: %2").arg(registryFile, error));
        return 1;
    }

    platform::IniFile client(dir.filePath(QStringLiteral("CorvaneC.ini")));
    client.WriteString(QStringLiteral("Client Components"), QStringLiteral("LangType"),
                       QStringLiteral("CHT"));
    client.WriteString(QStringLiteral("ProductVersion"), QStringLiteral("Version"), QStringLiteral("7.2"));
    client.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("950"));
    client.WriteString(QStringLiteral("CodePage"), QStringLiteral("DBCodePage"), QStringLiteral("950"));
    // 127.0.0.1: the application server runs inside the host process.
    client.WriteString(QStringLiteral("Server Information"), QStringLiteral("ComputerName"),
                       QStringLiteral("127.0.0.1"));
    client.WriteInteger(QStringLiteral("Server Information"), QStringLiteral("ServerPort"), 211);
    client.WriteString(QStringLiteral("Server Information"), QStringLiteral("SupportCallBack"),
                       QStringLiteral("0"));
    // No mail or fax server: mails go to C_DATA\OUTBOX, faxes to C_DATA\FAXSPOOL.
    client.WriteString(QStringLiteral("Mail"), QStringLiteral("Server"), QString());
    client.WriteInteger(QStringLiteral("Mail"), QStringLiteral("Port"), 25);
    client.WriteString(QStringLiteral("Mail"), QStringLiteral("Security"), QStringLiteral("none"));
    client.WriteString(QStringLiteral("Fax"), QStringLiteral("Servers"), QString());
    client.WriteInteger(QStringLiteral("Converter"), QStringLiteral("JpegQuality"), 90);
    const QString sharedKey = newSharedKey();
    client.WriteString(QStringLiteral("Server Information"), QStringLiteral("SharedKey"), sharedKey);
    if (!writeIni(client, QStringLiteral("CorvaneC.ini")))
        return 1;

    platform::IniFile server(dir.filePath(QStringLiteral("CorvaneS.ini")));
    server.WriteString(QStringLiteral("ProductVersion"), QStringLiteral("Version"), QStringLiteral("7.2"));
    server.WriteString(QStringLiteral("CodePage"), QStringLiteral("UICodePage"), QStringLiteral("950"));
    server.WriteString(QStringLiteral("CodePage"), QStringLiteral("DBCodePage"), QStringLiteral("950"));
    server.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("MainAlias"), QStringLiteral("Anvor"));
    server.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("MainDBType"), QStringLiteral("SQLITE"));
    // The embedded database is a file and needs no user or password.
    server.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("MainDBName"),
                       QDir::toNativeSeparators(dbPath));
    server.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("MainServerName"), QString());
    server.WriteString(QStringLiteral("DBE Setting"), QStringLiteral("TempDBType"), QStringLiteral("SQLITE"));
    server.WriteString(QStringLiteral("DBPasswordCtrl"), QStringLiteral("SupportCallBack"),
                       QStringLiteral("0"));
    server.WriteInteger(QStringLiteral("DBE Setting"), QStringLiteral("SQLType"), dialect);
    const QString appServer = QStringLiteral("Application Server");
    server.WriteString(appServer, QStringLiteral("SharedKey"), sharedKey);
    if (!databaseUrl.isEmpty())
        server.WriteString(appServer, QStringLiteral("Database"),
                           host::PostgresInstall::serverUrl(databaseUrl, serverRole));
    if (!writeIni(server, QStringLiteral("CorvaneS.ini")))
        return 1;

    succeeded = true;
    out(QStringLiteral("Installed into %1: %2 orders (%3 without payment stages), %4 payment stages, %5 "
                       "customers, %6 molds, "
                       "%7 sign-off steps in %8 ms")
            .arg(root)
            .arg(summary.orders)
            .arg(summary.ordersWithoutStages)
            .arg(summary.stages)
            .arg(summary.customers)
            .arg(summary.molds)
            .arg(summary.signOffSteps)
            .arg(timer.elapsed()));
    out(QStringLiteral("Users: %1 (sign in with --user)").arg(users.join(QStringLiteral(", "))));
    out(QStringLiteral("Mold-order types: %1 (--type)").arg(types.join(QStringLiteral(", "))));
    out(QStringLiteral("Database: %1").arg(QDir::toNativeSeparators(dbPath)));
    if (!databaseUrl.isEmpty())
        out(QStringLiteral("Application server database: %1 (as role %2)")
                .arg(host::PostgresInstall::serverUrl(databaseUrl, serverRole), serverRole));
    out(QStringLiteral("CORVANE_REGISTRY=%1").arg(QDir::toNativeSeparators(registryFile)));
    return 0;
}

const corvane::CommandRegistration registration({
    QStringLiteral("install"),
    QStringLiteral(
        "DIR [--orders N] [--seed S] [--force] [--dialect 0|1] [--database URL [--server-role NAME]]"),
    QStringLiteral(
        "lays out a demo installation: registry store, CorvaneC.ini, CorvaneS.ini, C_DATA, C_KTBIN, Log "
        "and an ERP database; --force replaces the installation a folder holds"),
    install,
});

} // namespace
