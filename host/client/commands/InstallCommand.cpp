// corvane install DIR [--orders N] [--seed S] [--force] [--dialect 0|1] [--database URL [--server-role
// NAME]]: lays out a complete demo installation in DIR.
#include "host/appserver/AppServerOptions.h"
#include "host/appserver/PasswordStore.h"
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
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <fcntl.h>
#include <unistd.h>

namespace {

using corvane::err;
using corvane::out;

const QString RegistryKey = QStringLiteral("Software\\NRV\\Corvane");

// Both bounds are allowed values. On failure *value keeps what it held, and text with trailing
// letters or too large for 64 bits counts as failure.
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
    // Looked up beside the executable, not in the current folder, so the command works from
    // anywhere.
    const QString source = QFileInfo(platform::executableFileName()).dir().filePath(library);
    const QString target = installation.filePath(QStringLiteral("C_KTBIN/") + library);
    // QFile::copy does not overwrite, so an older library has to go first. The result is not
    // checked because the file is usually absent; if it could not be removed, the copy fails and
    // reports it.
    QFile::remove(target);
    if (!QFile::copy(source, target)) {
        err(QStringLiteral("corvane install: cannot copy the picture converter library %1 to %2")
                .arg(source, target));
        return false;
    }
    return true;
}

// The local table the shipping-mark editor's data texts show (C_DATA/DBNRV2.db, table "imscj"):
// one row per demo order, MJ001 the order, MJ002 the customer, MJ003 the customer's order
// number, MJ004 the mold. Written beside and renamed, so a failed run leaves no half table.
bool installMarkTable(const QDir& installation, const QString& erpDatabase) {
    const QString path = installation.filePath(QStringLiteral("C_DATA/DBNRV2.db"));
    const QString building = path + QStringLiteral(".new");
    // A file left by an interrupted run already holds the table, and CREATE TABLE would fail on
    // it.
    QFile::remove(building);
    try {
        {
            // The inner block closes the database before the file is renamed.
            host::Database db(building, host::Database::Mode::ReadWriteCreate);
            // The path becomes part of the SQL text, so each quote in it is doubled: /home/o'neil
            // is written as /home/o''neil.
            db.exec(
                QStringLiteral("ATTACH DATABASE '%1' AS erp").arg(QString(erpDatabase).replace('\'', "''")));
            // The key joins the trimmed type and number, so "A1 " and "20240105001 " give
            // "A1-20240105001"; two orders that trim to the same text would break the primary key.
            // The LEFT JOIN keeps an order whose customer is not in COPMA, with MJ002 null.
            db.exec(QStringLiteral(
                "CREATE TABLE imscj (MJ001 TEXT PRIMARY KEY, MJ002 TEXT, MJ003 TEXT, MJ004 TEXT);"
                "INSERT INTO imscj SELECT TRIM(a.TA001) || '-' || TRIM(a.TA002), c.MA002, a.TA008, a.TA006 "
                "FROM erp.MTMTA a LEFT JOIN erp.COPMA c ON c.MA001 = a.TA007 ORDER BY a.TA001, a.TA002;"
                "DETACH DATABASE erp;"));
        }
        // QFile::rename refuses an existing target, so the old table is removed only now that the
        // new one is complete.
        QFile::remove(path);
        if (!QFile::rename(building, path))
            throw host::DatabaseError(QStringLiteral("cannot write %1").arg(path));
    } catch (const host::DatabaseError& e) {
        QFile::remove(building);
        err(QStringLiteral("corvane install: the shipping-mark table: %1").arg(e.text()));
        return false;
    }
    return true;
}

// Makes an empty file with mode 0600 from its first moment, so there is no time in which others
// could open it. The mode counts only when open() creates the file; an existing one is emptied but
// keeps its mode, which is why install() removes the old database beforehand. SQLite accepts an
// empty file as a new database.
bool createPrivateFile(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

// The first column of every row, in the order the query gives them.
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
    // fillRange counts in 32-bit words, so 32 bytes are 8 words, and toHex() makes 64 characters
    // of them. The length has to stay a multiple of 4, or the last bytes would remain
    // uninitialized. The system generator is used, so the key does not follow from --seed.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    return QString::fromLatin1(bytes.toHex());
}

// Gives every user of the database a new password; the list of users and passwords.
QList<std::pair<QString, QString>> setDemoPasswords(const QString& dbPath) {
    const host::SqlConnectionPtr db = host::openSqlConnection(dbPath);
    // The table has to exist before set() can store a password in it.
    host::PasswordStore::ensureTable(*db);
    // The names are gathered first and the passwords written afterwards, so no write happens while
    // the query is still delivering rows.
    QStringList users;
    db->query(QStringLiteral("SELECT MF001 FROM ADMMF ORDER BY MF001"), {},
              [&](const QList<platform::Variant>& cells) { users << platform::ScalarText(cells[0]); });
    // Hides corvane::out within this function.
    QList<std::pair<QString, QString>> out;
    for (const QString& user : users) {
        // The plain text leaves this function only in the returned list, which install() writes to
        // passwords.txt.
        const QString password = host::PasswordStore::generate();
        host::PasswordStore::set(*db, user, password);
        out.append({user, password});
    }
    return out;
}

// A file only its owner reads, whole or not at all.
bool writePrivateFile(const QString& path, const QByteArray& bytes) {
    QString why;
    if (!platform::writeFileAtomically(path, bytes, &why, platform::FileAccess::Private)) {
        err(QStringLiteral("corvane install: cannot write %1: %2").arg(path, why));
        return false;
    }
    return true;
}

// A self-signed certificate for the networked server, valid for the loopback address.
bool makeCertificate(const QString& certificate, const QString& key) {
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                   QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-days"),
                   QStringLiteral("825"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    // waitForFinished is also false when openssl could not be started, so a missing program ends
    // here too. The limit is 120 seconds.
    if (!openssl.waitForFinished(120000) || openssl.exitStatus() != QProcess::NormalExit ||
        openssl.exitCode() != 0) {
        err(QStringLiteral("corvane install: openssl could not make a certificate: %1")
                .arg(QString::fromLocal8Bit(openssl.readAllStandardError()).trimmed()));
        return false;
    }
    // A key whose mode cannot be narrowed to its owner counts as a failed certificate.
    return QFile::setPermissions(key, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// Returns 2 for a wrong command line, 1 when a step of the installation fails and 0 when all is in
// place. The arguments are read to the end before the disk is touched. Then come the folders, the
// converter library, the databases, and the settings that point at them; each step relies on the
// ones before it, and a return before the end leaves the tidying to removeMade.
int install(const QStringList& args) {
    QString folder;
    qint64 orders = 50;
    qint64 seed = 1;
    qint64 dialect = 0;
    QString databaseUrl;
    QString serverRole = QString::fromLatin1(host::PostgresInstall::DefaultServerRole);
    bool force = false;
    bool tls = true;
    QString listen = QStringLiteral("127.0.0.1:211");
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--force")) {
            force = true;
        } else if (a == QLatin1String("--no-tls")) {
            tls = false;
        } else if (a == QLatin1String("--listen")) {
            QString address;
            quint16 port = 0;
            // The address is parsed only to check it. The text itself is kept as typed and goes
            // into CorvaneS.ini.
            if (i + 1 >= args.size() || !host::AppServerOptions::parseListen(args[i + 1], &address, &port)) {
                err(QStringLiteral("corvane install: --listen needs ADDR:PORT"));
                return 2;
            }
            listen = args[++i];
        } else if (a == QLatin1String("--database") || a == QLatin1String("--server-role")) {
            if (i + 1 >= args.size()) {
                err(QStringLiteral("corvane install: %1 needs a value").arg(a));
                return 2;
            }
            (a == QLatin1String("--database") ? databaseUrl : serverRole) = args[++i];
            // Refused at once, before any folder is made, rather than when the copy to PostgreSQL
            // starts.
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
            // The limit on orders keeps the later conversion to int exact; a seed may be as large
            // as a qint64 allows.
            const qint64 high = a == QLatin1String("--orders") ? 1000000 : std::numeric_limits<qint64>::max();
            if (i + 1 >= args.size() || !parseCount(args[i + 1], 0, high, target)) {
                err(QStringLiteral("corvane install: %1 needs a whole number from 0 to %2").arg(a).arg(high));
                return 2;
            }
            ++i;
        } else if (a.startsWith(QLatin1String("--")) || !folder.isEmpty()) {
            // Reached by an unknown option, and by a second bare word once the folder is known.
            err(QStringLiteral("corvane install: unexpected argument \"%1\"").arg(a));
            return 2;
        } else {
            folder = a;
        }
    }
    if (folder.isEmpty()) {
        err(QStringLiteral("usage: corvane install DIR [--orders N] [--seed S] [--force] [--dialect 0|1] "
                           "[--database URL [--server-role NAME]] [--listen ADDR:PORT] [--no-tls]"));
        return 2;
    }

    // Made absolute because paths built from it are stored in the settings, which are later read
    // from other working folders.
    const QDir dir(QFileInfo(folder).absoluteFilePath());
    // Declared ahead of removeMade, which holds it by reference.
    QStringList newSubfolders;
    const QString dbPath = dir.filePath(QStringLiteral("S_DATA/SDTest.db"));
    // An installation's files are replaced only when asked: its database would be lost.
    QStringList present;
    // Any one of these four files marks the folder as an installation. Other content in the folder
    // does not stand in the way.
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
    // Climbs from DIR to the nearest folder that exists, putting each missing one in front. For
    // /a/b/c with only /a present, made is [/a/b, /a/b/c]. The outermost comes first, so removing
    // made.first() removes them all. It stays empty when DIR already existed.
    for (QDir up(dir.absolutePath()); !up.exists(); up.setPath(QFileInfo(up.absolutePath()).absolutePath()))
        made.prepend(up.absolutePath());
    bool succeeded = false;
    // Runs on every way out from here on, exceptions included, and does nothing once succeeded is
    // set. It has to be set up before the first folder is made.
    const auto removeMade = qScopeGuard([&] {
        if (succeeded)
            return;
        // The two files go before the folders, since rmdir removes only empty ones.
        QFile::remove(dbPath);
        QFile::remove(dir.filePath(QStringLiteral("C_KTBIN/KTBmpToFile.so")));
        // When DIR was there before, only subfolders this run created are taken away, and only if
        // nothing is left in them. Folders the user already had stay.
        for (const QString& sub : {QStringLiteral("C_DATA"), QStringLiteral("Log"), QStringLiteral("S_DATA"),
                                   QStringLiteral("Help"), QStringLiteral("C_KTBIN")})
            if (made.isEmpty() && newSubfolders.contains(sub))
                QDir().rmdir(dir.filePath(sub));
        // DIR itself is new in this case, so everything below the outermost new folder came from
        // this run.
        if (!made.isEmpty())
            QDir(made.first()).removeRecursively();
    });
    // Customer data and the database are the owner's alone; the rest is shared as any files are.
    for (const QString& sub : {QStringLiteral("C_DATA"), QStringLiteral("Log"), QStringLiteral("S_DATA"),
                               QStringLiteral("Help"), QStringLiteral("C_KTBIN")}) {
        const bool data = sub == QLatin1String("C_DATA") || sub == QLatin1String("S_DATA");
        // Has to be asked before makeFolder, after which the folder exists in any case.
        if (!QFileInfo::exists(dir.filePath(sub)))
            newSubfolders << sub;
        if (!platform::makeFolder(dir.filePath(sub),
                                  data ? platform::FileAccess::Private : platform::FileAccess::Shared)) {
            err(QStringLiteral("corvane install: cannot create %1").arg(dir.filePath(sub)));
            return 1;
        }
    }
    // The side files go with the database. SQLite would take a journal left by the old database as
    // belonging to the new one of the same name and could play its pages back into it.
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
    // The time reported at the end covers everything from here on, the certificate and the
    // settings included.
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
        // Lives only inside the try block, so the file is closed before setDemoPasswords opens it
        // again. What the final report needs is kept in the variables declared above.
        host::Database db(dbPath, host::Database::Mode::ReadWriteCreate);
        host::DemoOptions options;
        options.orders = int(orders);
        options.seed = quint64(seed);
        summary = host::DemoData::generate(db, options);
        // One text per user, code and name with a space between, for the report at the end.
        users = columnTexts(db, QStringLiteral("SELECT MF001 || ' ' || MF002 FROM ADMMF ORDER BY MF001"));
        types = columnTexts(db, QStringLiteral("SELECT MQ001 || ' ' || MQ002 FROM CMSMQ WHERE MQ003 = '%1' "
                                               "ORDER BY MQ001")
                                    .arg(QLatin1String(host::DemoData::VoucherKind)));
    } catch (const host::DatabaseError& e) {
        QFile::remove(dbPath);
        err(QStringLiteral("corvane install: %1").arg(e.text()));
        return 1;
    }
    QList<std::pair<QString, QString>> passwords;
    // Comes before the copy to PostgreSQL, which reads this file and so finds the passwords
    // already set.
    try {
        passwords = setDemoPasswords(dbPath);
    } catch (const host::DatabaseError& e) {
        QFile::remove(dbPath);
        err(QStringLiteral("corvane install: %1").arg(e.text()));
        return 1;
    }
    // The same data into PostgreSQL for the application server; the host's own services keep the file.
    if (!databaseUrl.isEmpty()) {
        try {
            host::Database source(dbPath);
            // Connects with the URL from the command line, whose user needs the right to create
            // tables and to grant. The server itself later connects as serverRole.
            const host::SqlConnectionPtr target = host::openSqlConnection(databaseUrl);
            host::PostgresInstall::copyDatabase(source, *target);
            // Follows the copy, because rights on a table can be granted only once the table
            // exists.
            host::PostgresInstall::grantServerRole(*target, serverRole);
        } catch (const host::DatabaseError& e) {
            QFile::remove(dbPath);
            err(QStringLiteral("corvane install: %1").arg(e.text()));
            return 1;
        }
    }

    // Reads the orders back from the finished database, so it cannot run earlier.
    if (!installMarkTable(dir, dbPath))
        return 1;

    const QString root = QDir::toNativeSeparators(dir.absolutePath());
    const QString registryFile = dir.filePath(QStringLiteral("registry.ini"));
    platform::RegistryStoreWriter registry(registryFile);
    // Client and server share one folder in a demo installation, so both paths are the same.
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
    // One key for both settings files: it goes into CorvaneC.ini here and into CorvaneS.ini below.
    // A client whose key differs from the server's could not present the right one, so the two
    // have to be changed together.
    const QString sharedKey = newSharedKey();
    client.WriteString(QStringLiteral("Server Information"), QStringLiteral("SharedKey"), sharedKey);
    const QString certificate = dir.filePath(QStringLiteral("S_DATA/server.pem"));
    const QString privateKey = dir.filePath(QStringLiteral("S_DATA/server.key"));
    if (tls) {
        if (!makeCertificate(certificate, privateKey))
            return 1;
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("UseTLS"),
                           QStringLiteral("1"));
        // A self-signed certificate is its own authority, so the file the server presents is also
        // the one the client checks it against. The private key's path is written to the server's
        // settings only.
        client.WriteString(QStringLiteral("Server Information"), QStringLiteral("CACertificate"),
                           QDir::toNativeSeparators(certificate));
    }
    // Who the commands sign in as when they are not told.
    client.WriteString(QStringLiteral("Sign In"), QStringLiteral("User"), QStringLiteral("DS"));
    client.WriteString(QStringLiteral("Sign In"), QStringLiteral("Company"), QStringLiteral("SDTest"));
    client.WriteString(QStringLiteral("Sign In"), QStringLiteral("Database"), QStringLiteral("SDTest"));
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
    // The dialect ends up in this setting only; neither the demo data nor the PostgreSQL copy
    // depends on it.
    server.WriteInteger(QStringLiteral("DBE Setting"), QStringLiteral("SQLType"), dialect);
    const QString appServer = QStringLiteral("Application Server");
    server.WriteString(appServer, QStringLiteral("SharedKey"), sharedKey);
    server.WriteString(appServer, QStringLiteral("Listen"), listen);
    if (tls) {
        server.WriteString(appServer, QStringLiteral("Certificate"), QDir::toNativeSeparators(certificate));
        server.WriteString(appServer, QStringLiteral("PrivateKey"), QDir::toNativeSeparators(privateKey));
    }
    // Stores the address for serverRole, not the URL given on the command line. Without --database
    // no address is written here.
    if (!databaseUrl.isEmpty())
        server.WriteString(appServer, QStringLiteral("Database"),
                           host::PostgresInstall::serverUrl(databaseUrl, serverRole));
    if (!writeIni(server, QStringLiteral("CorvaneS.ini")))
        return 1;
    // The server's settings hold its shared key and database address: its owner's alone.
    QFile::setPermissions(dir.filePath(QStringLiteral("CorvaneS.ini")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString passwordFile = dir.filePath(QStringLiteral("passwords.txt"));
    QByteArray passwordLines;
    // One line per user, the name, a space and the password, in UTF-8. This file is how the person
    // installing learns the generated passwords.
    for (const auto& [user, password] : passwords)
        passwordLines += (user + QLatin1Char(' ') + password + QLatin1Char('\n')).toUtf8();
    if (!writePrivateFile(passwordFile, passwordLines))
        return 1;

    // Set only after the last step that can fail. Earlier, a later failure would leave a partial
    // installation behind; from here on removeMade keeps everything.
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
    out(QStringLiteral("Passwords of the %1 users (only you can read the file): %2")
            .arg(passwords.size())
            .arg(QDir::toNativeSeparators(passwordFile)));
    out(QStringLiteral("Networked server: %1 (%2)")
            .arg(listen, tls ? QStringLiteral("TLS, certificate ") + QDir::toNativeSeparators(certificate)
                             : QStringLiteral("without TLS")));
    // The setting by which later commands find this installation, printed in a form that can be
    // copied into the environment.
    out(QStringLiteral("CORVANE_REGISTRY=%1").arg(QDir::toNativeSeparators(registryFile)));
    return 0;
}

// Constructed before main() runs, which adds the command to commands(). Nothing else refers to
// install(), so this object is its only link to the program, and the file has to be linked in even
// though no other code names anything in it.
const corvane::CommandRegistration registration({
    QStringLiteral("install"),
    QStringLiteral(
        "DIR [--orders N] [--seed S] [--force] [--dialect 0|1] [--database URL [--server-role NAME]] "
        "[--listen ADDR:PORT] [--no-tls]"),
    QStringLiteral(
        "lays out a demo installation: registry store, CorvaneC.ini, CorvaneS.ini, C_DATA, C_KTBIN, Log "
        "and an ERP database; --force replaces the installation a folder holds"),
    install,
});

} // namespace
