// Sign-off requests: any text either parses into forms or raises SqlError at an offset inside it;
// the forms written back as a request parse to the same forms; and the server's answer for them
// has the shape the client walks: a count, then one entry per form in request order, each with
// the form's keys and, for a voucher with history, a matrix of 14 columns by its steps.
#include "FuzzSupport.h"

#include "host/appserver/SignOffHistory.h"
#include "host/appserver/SignOffRequest.h"
#include "host/appserver/SqlToken.h"
#include "host/data/Database.h"
#include "host/data/Schema.h"
#include "host/data/SqliteConnection.h"

#include <QTemporaryDir>

#include <memory>

using platform::Variant;

namespace {

struct Server {
    QTemporaryDir dir;
    std::unique_ptr<host::SqliteConnection> db;
};

// A database with the history of two vouchers, one of them signed with a picture.
Server& server() {
    static Server* s = [] {
        auto* s = new Server;
        host::Database db(s->dir.filePath(QStringLiteral("erp.db")), host::Database::Mode::ReadWriteCreate);
        host::Schema::create(db);
        s->db = std::make_unique<host::SqliteConnection>(std::move(db));
        const QString step =
            QStringLiteral("INSERT INTO ADMTS (TS001, TS002, TS003, TS004, TS005, TS006, TS015, TS016) "
                           "VALUES (?1, ?2, ?3, '', ?4, 'F000001', ?5, ?6)");
        s->db->execute(step, {"A1", "0001", "", 1, "AMY", "Amy"});
        s->db->execute(step, {"A1", "0001", "", 2, "DS", "Ds"});
        s->db->execute(step, {"A1", "O'NEIL-1", "P3", 1, "JOHN", "John"});
        s->db->execute(QStringLiteral("INSERT INTO ADMSP (SP001, SP002, SP003) VALUES ('DS', 'BMP', ?1)"),
                       {QByteArray("BM\x00\x01", 4)});
        return s;
    }();
    return *s;
}

QString quoted(const QString& value) {
    QString v = value;
    return QLatin1Char('\'') + v.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The request as a client writes it.
QString requestText(const QList<host::SignOffForm>& forms) {
    QString out = QStringLiteral("<FormSet> ");
    for (const host::SignOffForm& f : forms)
        out += QStringLiteral(
                   "<Form qmProgramID=%1 qmFormType=%2 qmSheetNo =%3 qmParameter3=%4 qmParameter4=%5 /> ")
                   .arg(quoted(f.programId), quoted(f.formType), quoted(f.sheetNo), quoted(f.parameter3),
                        quoted(f.parameter4));
    return out + QStringLiteral("</FormSet> ");
}

QString shown(const host::SignOffForm& f) {
    return QStringList{f.programId, f.formType, f.sheetNo, f.parameter3, f.parameter4}.join(QLatin1Char('|'));
}

void checkAnswer(const Variant& answer, const QList<host::SignOffForm>& forms) {
    fuzz::check(answer.isArray() && answer.dimensions() == 1 && answer.lowBound() == 0,
                "the answer is no list");
    fuzz::check(answer.highBound() == forms.size() && answer.at(0).toInteger() == forms.size(),
                "the answer does not count the forms");
    for (int f = 0; f < forms.size(); ++f) {
        const Variant& entry = answer.at(f + 1);
        fuzz::check(entry.isArray() && entry.dimensions() == 1 && entry.lowBound() == 0 &&
                        (entry.count() == 5 || entry.count() == 6),
                    "an entry is not five keys and an optional matrix");
        const QStringList keys{ScalarText(entry.at(0)), ScalarText(entry.at(1)), ScalarText(entry.at(2)),
                               ScalarText(entry.at(3)), ScalarText(entry.at(4))};
        fuzz::checkEqual(keys.join(QLatin1Char('|')), shown(forms[f]), "an entry names another form");
        if (entry.count() == 6) {
            const Variant& matrix = entry.at(5);
            fuzz::check(matrix.isArray() && matrix.dimensions() == 2 &&
                            matrix.bounds(1) == platform::ArrayBounds{0, 13} && matrix.bounds(2).low == 0 &&
                            matrix.bounds(2).count() > 0,
                        "a history is not a matrix of 14 columns by its steps");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::text(data, size);
    QList<host::SignOffForm> forms;
    try {
        forms = host::parseSignOffRequest(text);
    } catch (const host::SqlError& e) {
        fuzz::check(e.position() >= 0 && e.position() <= text.size(), "a fault outside the text");
        return 0;
    }
    QList<host::SignOffForm> again;
    try {
        again = host::parseSignOffRequest(requestText(forms));
    } catch (const host::SqlError& e) {
        fuzz::fail(QStringLiteral("a request written from parsed forms is refused: %1").arg(e.text()));
    }
    QStringList a, b;
    for (const auto& f : forms)
        a << shown(f);
    for (const auto& f : again)
        b << shown(f);
    fuzz::checkEqual(b.join(QLatin1Char('\n')), a.join(QLatin1Char('\n')),
                     "forms written and read again differ");
    checkAnswer(host::signOffAnswer(*server().db, forms), forms);
    return 0;
}
