#pragma once

#include <QString>
#include <QStringList>

namespace platform {
class IniFile;
}

namespace host {

// The application server's own settings: section "Application Server" of "CorvaneS.ini".
//
//   Database=postgresql://corvane_server@db1/erp   the database the server runs on; empty: the
//                                                  SQLite file that MainDBName names
//   Listen=127.0.0.1:211        address and port `corvane serve` listens on
//   SharedKey=...               what every client must present before its first request
//   Certificate=, PrivateKey=   PEM files; when both are set, clients must speak TLS
//   MaxFrameSize=67108864       largest request or answer in bytes
//   ReadTimeout=30000           ms a started request may take to arrive
//   IdleTimeout=600000          ms a session may wait between requests
//   MaxConnections=256          sessions served at once; more are turned away (a client holds
//                               two: its host services and its form)
//   StatementTimeout=60000      ms one SQL statement may run
//   MaxRows=200000              rows of one answer (of one packet, for a query read in packets)
//   MaxAnswerSize=50331648      bytes of one answer (of one packet), counted as the server holds
//                               it; a query read in packets may have any number of rows
//   MaxValueSize=16777216       bytes of one text or binary value a statement may build
//   FreeSQLTables=              tables RunFreeSQL may also insert into, update and delete from
//   MaxHelloSize=4096           bytes of the first message, before the peer is signed in
//   HelloTimeout=5000           ms the first message may take
//   MaxSigningIn=32             connections not yet signed in, in all
//   MaxSigningInPerAddress=8    and from one address
//   PrintCountColumns=MTMTA.TA024,MTMTA.TA025   the counters UpdatePrintCount raises
//   AmountColumns=MTMTA.TA015,...               columns that read empty without the amount right
struct AppServerOptions {
    QString database;
    QString listenAddress = QStringLiteral("127.0.0.1");
    quint16 listenPort = 211;
    QString sharedKey;
    QString certificateFile;
    QString privateKeyFile;
    qint64 maxFrameSize = 64LL * 1024 * 1024;
    int readTimeoutMs = 30000;
    int idleTimeoutMs = 600000;
    int maxConnections = 256;
    int statementTimeoutMs = 60000;
    qint64 maxRows = 200000;
    qint64 maxAnswerSize = 48LL * 1024 * 1024;
    qint64 maxValueSize = 16LL * 1024 * 1024;
    QStringList freeSqlTables; // upper case
    qint64 maxHelloSize = 4096;
    int helloTimeoutMs = 5000;
    int maxSigningIn = 32;
    int maxSigningInPerAddress = 8;
    QStringList printCountColumns; // "TABLE.COLUMN", upper case
    QStringList amountColumns;     // "TABLE.COLUMN", upper case

    AppServerOptions();

    static constexpr const char* Section = "Application Server";

    static AppServerOptions fromIni(const platform::IniFile& ini);
    // Reads the "CorvaneS.ini" of the server installation the registry store names; defaults
    // when there is none.
    static AppServerOptions fromConfiguration();
    // The "CorvaneS.ini" of the server installation; empty when the registry store names none.
    static QString serverIniFile();

    // "ADDR:PORT" (or "[v6]:PORT"); false when the text is neither.
    static bool parseListen(const QString& text, QString* address, quint16* port);
};

} // namespace host
