/*
 * Fills a database with a made-up mold maker's data: company, settings, users, customers, molds,
 * orders with payment stages, and sign-offs. generate() creates the schema and then runs the
 * writers inside one transaction. A single seeded Random passes through the customer, mold, order
 * and sign-off writers, so adding, removing or moving a draw changes everything drawn after it.
 * Rows refer to each other by codes rebuilt from running numbers, which is why customers and molds
 * are counted before orders are made. The order writer also collects the keys that the sign-off
 * writer works through.
 */
#include "host/data/DemoData.h"

#include "host/data/Database.h"
#include "host/data/Schema.h"
#include "host/data/SignaturePictures.h"

#include <QDate>
#include <QStringList>

#include <cmath>
#include <random>

namespace host::DemoData {

namespace {

// A fixed start instead of today's date, so that the same options and seed give the same dates on
// any day. Order dates count forward from here.
const QDate BaseDate(2004, 1, 5);
// Also the ID of the first entry in Users, so the creator named in the audit columns is a user
// that exists.
const QString Creator = QStringLiteral("KT");
const QString Group = QStringLiteral("ADMIN");

// Gives 5 January 2004 as "20040105", a form that sorts by date when compared as text.
// writeOrders() also uses it as the front part of order numbers.
QString ymd(const QDate& d) {
    return d.toString(QStringLiteral("yyyyMMdd"));
}

// All draws come from one engine, and the distributions are built afresh for each call, so the
// engine is the only state that carries over from draw to draw.
class Random {
public:
    explicit Random(quint64 seed) : m_engine(seed) {}
    // Both ends are included, and low must not be above high.
    int range(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_engine); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine) < p; }
    // The upper end is size minus one because range() includes it. An empty list would ask for the
    // range 0 to -1, so the list must have at least one entry.
    template <class T> const T& pick(const QList<T>& list) { return list.at(range(0, int(list.size()) - 1)); }
    // Draws in hundreds: amount(100, 5000) gives 10,000 to 500,000 in steps of 100.
    double amount(int low, int high) { return double(range(low, high)) * 100.0; }

private:
    std::mt19937_64 m_engine;
};

// Binds the audit columns, which every business insert names first.
void bindAudit(Statement& s, const QString& company, const QString& date) {
    // Fills parameters 1 to 4 in the order of AuditColumns, which is why the callers bind their
    // own values from 5 on.
    s.bind(1, company).bind(2, Creator).bind(3, Group).bind(4, date);
}

// The order here, the order in bindAudit() and the 4 added in insertSql() belong together; a
// further audit column has to change all three and every parameter number that starts at 5.
const QString AuditColumns = QStringLiteral("COMPANY, CREATOR, USR_GROUP, CREATE_DATE");

// Builds an insert with numbered parameters, the four audit columns first. Two columns of its own
// give ?1 to ?6, with ?5 and ?6 for those two. The names are pasted into the SQL as they are, so
// they must come from constants and not from data.
QString insertSql(const QString& table, const QStringList& columns) {
    QStringList marks;
    for (int i = 1; i <= columns.size() + 4; ++i)
        marks << QStringLiteral("?%1").arg(i);
    return QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (%4)")
        .arg(table, AuditColumns, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
}

// Both ends are included and the number is padded to three digits: cols("MA", 1, 11) gives MA001
// to MA011.
QStringList cols(const QString& prefix, int first, int last) {
    QStringList list;
    for (int i = first; i <= last; ++i)
        list << QStringLiteral("%1%2").arg(prefix).arg(i, 3, 10, QLatin1Char('0'));
    return list;
}

struct User {
    QString id, name, role, group, title;
};

// The order matters. writeSignOffs() picks its signers by position in this list, and writeUsers()
// uses the position to choose each signature picture and its format. New users are best added at
// the end, though even that changes the confirming users drawn in writeOrders().
const QList<User> Users = {
    {QStringLiteral("KT"), QStringLiteral("系統管理員"), QStringLiteral("000000"), QStringLiteral("ADMIN"),
     QStringLiteral("資訊經理")},
    {QStringLiteral("DS"), QStringLiteral("陳大衛"), QStringLiteral("000100"), QStringLiteral("SALES"),
     QStringLiteral("業務經理")},
    {QStringLiteral("AMY"), QStringLiteral("林美玲"), QStringLiteral("000200"), QStringLiteral("SALES"),
     QStringLiteral("業務專員")},
    {QStringLiteral("JOHN"), QStringLiteral("王志明"), QStringLiteral("000100"), QStringLiteral("MOLD"),
     QStringLiteral("模具課長")},
    {QStringLiteral("MAY"), QStringLiteral("張淑芬"), QStringLiteral("000200"), QStringLiteral("ACCT"),
     QStringLiteral("會計主任")},
    {QStringLiteral("BOSS"), QStringLiteral("黃國榮"), QStringLiteral("000100"), QStringLiteral("ADMIN"),
     QStringLiteral("總經理")},
};

void writeCompany(Database& db, const QString& company) {
    QStringList c = cols(QStringLiteral("ML"), 1, 28);
    Statement s = db.prepare(insertSql(QStringLiteral("CMSML"), c));
    // One value for each of the 28 columns, in column order. A value left out or added would shift
    // all those after it into the wrong column.
    const QStringList values = {company,
                                QStringLiteral("示範精密模具股份有限公司"),
                                QStringLiteral("02-2755-1234"),
                                QStringLiteral("02-2755-5678"),
                                QStringLiteral("台北市大安區信義路四段100號"),
                                QStringLiteral("Demo Precision Mold Co., Ltd."),
                                QStringLiteral("No. 100, Sec. 4, Xinyi Rd., Taipei"),
                                QStringLiteral("12345678"),
                                QStringLiteral("黃國榮"),
                                QStringLiteral("service@demo-mold.com.tw"),
                                QStringLiteral("www.demo-mold.com.tw"),
                                QStringLiteral("106"),
                                QStringLiteral("NTD"),
                                QStringLiteral("02-2755-1235"),
                                QStringLiteral("02-2755-5679"),
                                QStringLiteral("桃園市龜山區工業一路8號"),
                                QStringLiteral("03-328-1000"),
                                QStringLiteral("台灣銀行信義分行"),
                                QStringLiteral("012-345-678901"),
                                QStringLiteral("示範模具"),
                                QStringLiteral("台北國稅局"),
                                QStringLiteral("19880401"),
                                QStringLiteral("50000000"),
                                QStringLiteral("模具製造"),
                                QStringLiteral("林美玲"),
                                QStringLiteral("02-2755-1240"),
                                QString(),
                                QString()};
    bindAudit(s, company, ymd(BaseDate));
    // The first value goes to parameter 5, after the audit columns, and the last of the 28 to
    // parameter 32.
    for (int i = 0; i < values.size(); ++i)
        s.bind(5 + i, values[i]);
    s.run();
}

// Writes the rows that describe the installation and the one program the demo data is for.
// ProgramId ties the program, its print settings and its sign-off flow together, so these rows
// have to carry the same value.
void writeSystem(Database& db, const QString& company) {
    Statement v = db.prepare(QStringLiteral("INSERT INTO NRVME (ME001, ME002, ME003) VALUES (?1, ?2, ?3)"));
    v.bind(1, "QM").bind(2, QString::fromLatin1(Schema::VersionTag)).bind(3, ymd(BaseDate));
    v.run();

    struct Info {
        const char* key;
        QString value;
        QString description;
    };
    // The position in this list becomes SI005, counted from 1, so reordering the entries changes
    // the stored order. NRV001 repeats the company ID from the options.
    const QList<Info> infos = {
        {"Sys001", QStringLiteral("1"), QStringLiteral("日期型態 (1 西元年 YYYYMMDD ... 5 民國年 YYYMMDD)")},
        {"Sys002", QStringLiteral("/"), QStringLiteral("日期分隔符號")},
        {"Sys003", QStringLiteral("NTD"), QStringLiteral("本國幣別")},
        {"Sys004", QStringLiteral("2"), QStringLiteral("金額小數位數")},
        {"Sys005", QStringLiteral("4"), QStringLiteral("單價小數位數")},
        {"Sys010", QStringLiteral("0.05"), QStringLiteral("營業稅率")},
        {"Sys026", QStringLiteral("1"), QStringLiteral("曆法 (1 西元及民國, 2 僅西元)")},
        {"Sys032", QStringLiteral("Y"), QStringLiteral("使用電子簽核")},
        {"NRV001", company, QStringLiteral("公司代號")},
        {"NRV002", QStringLiteral("示範精密模具"), QStringLiteral("標題附註")},
    };
    Statement s = db.prepare(
        QStringLiteral("INSERT INTO CMSSI (SI001, SI002, SI003, SI004, SI005) VALUES (?1, ?2, ?3, ?4, ?5)"));
    int order = 0;
    for (const Info& i : infos) {
        // All five parameters are bound anew in each round, so no value of the previous row can
        // remain.
        s.bind(1, company)
            .bind(2, QString::fromLatin1(i.key))
            .bind(3, i.value)
            .bind(4, i.description)
            .bind(5, ++order);
        s.run();
    }

    Statement p = db.prepare(insertSql(QStringLiteral("ADMMB"), cols(QStringLiteral("MB"), 1, 5)));
    bindAudit(p, company, ymd(BaseDate));
    p.bind(5, QString::fromLatin1(ProgramId))
        .bind(6, QStringLiteral("模具訂單憑證列印"))
        .bind(7, "MTM")
        .bind(8, QString())
        .bind(9, "12020000");
    p.run();

    Statement t = db.prepare(insertSql(QStringLiteral("CMSMT"), cols(QStringLiteral("MT"), 1, 18)));
    bindAudit(t, company, ymd(BaseDate));
    // Eighteen values for MT001 to MT018. A QVariant list is used because the thirteenth is a
    // number among texts. N01 and S01 are codes of the note and sign-off texts that
    // writeNotesAndTypes() inserts.
    const QList<QVariant> settings = {QString::fromLatin1(ProgramId),
                                      "N01",
                                      "Y",
                                      "",
                                      "",
                                      "",
                                      "1",
                                      "S01",
                                      "Y",
                                      "",
                                      "",
                                      "",
                                      1,
                                      "",
                                      "Y",
                                      "N",
                                      "N",
                                      "N"};
    for (int i = 0; i < settings.size(); ++i)
        t.bindValue(5 + i, settings[i]);
    t.run();

    // The text mixes two kinds of placeholder: %1 is replaced here by the four audit column names,
    // while ?1 to ?8 remain for SQLite to bind.
    Statement r = db.prepare(
        QStringLiteral(
            "INSERT INTO ADMMQ (%1, MQ001, MQ002, MQ003, MQ004) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)")
            .arg(AuditColumns));
    bindAudit(r, company, ymd(BaseDate));
    r.bind(5, QString::fromLatin1(ProgramId))
        .bind(6, QString::fromLatin1(SignOffType))
        .bind(7, "FLOW01")
        .bind(8, "Y");
    r.run();
}

// Gives each user three rows: the account, the rights for ProgramId and a signature picture. The
// restricted user's condition and the stored phrases follow, and the answer is the number of
// users.
int writeUsers(Database& db, const QString& company) {
    Statement s = db.prepare(insertSql(QStringLiteral("ADMMF"), cols(QStringLiteral("MF"), 1, 6)));
    Statement rights =
        db.prepare(QStringLiteral("INSERT INTO ADMMR (MR001, MR002, MR003) VALUES (?1, ?2, ?3)"));
    Statement pictures =
        db.prepare(QStringLiteral("INSERT INTO ADMSP (SP001, SP002, SP003) VALUES (?1, ?2, ?3)"));
    int n = 0;
    for (const User& u : Users) {
        bindAudit(s, company, ymd(BaseDate));
        // The mail name is the user ID in lower case, and the group is stored twice, in MF004 and
        // in MF006.
        s.bind(5, u.id)
            .bind(6, u.name)
            .bind(7, u.role)
            .bind(8, u.group)
            .bind(9, u.id.toLower() + QStringLiteral("@demo-mold.com.tw"))
            .bind(10, u.group);
        s.run();
        // Letters by position: 2 design, 6 print and preview, 7 lookups, 8 amounts.
        const QString letters = u.role == QLatin1String("000000") ? QStringLiteral("YYYYYYYY")
                                : u.id == QLatin1String("AMY")    ? QStringLiteral("YNYYYYYN")
                                                                  : QStringLiteral("YYYYYYYY");
        rights.bind(1, u.id).bind(2, QString::fromLatin1(ProgramId)).bind(3, letters);
        rights.run();
        // Formats alternate so that both kinds are present: positions 0, 2 and 4 get BMP, and 1, 3
        // and 5 get JPEG. The stored name and the encoding are chosen by the same flag and so
        // agree.
        const bool bmp = (n % 2) == 0;
        pictures.bind(1, u.id)
            .bind(2, bmp ? "BMP" : "JPG")
            .bind(3, SignaturePictures::make(n, bmp ? SignaturePictures::Format::Bmp
                                                    : SignaturePictures::Format::Jpeg));
        pictures.run();
        ++n;
    }
    Statement d = db.prepare(QStringLiteral("INSERT INTO ADMMD (MD001, MD002, MD003) VALUES (?1, ?2, ?3)"));
    // The condition is stored as plain text and is not run here. It names orders of type A1, as
    // writeOrders() puts the type in TA001.
    d.bind(1, "AMY").bind(2, "MTMTA").bind(3, "MTMTA.TA001='A1'");
    d.run();

    Statement ph = db.prepare(QStringLiteral("INSERT INTO CMSMP (MP001, MP002, MP003) VALUES (?1, ?2, ?3)"));
    const QStringList phrases = {QStringLiteral("請於交貨前三日通知"), QStringLiteral("試模後請客戶簽認"),
                                 QStringLiteral("依合約條款辦理")};
    for (int i = 0; i < phrases.size(); ++i) {
        // Phrases are numbered from 1 for each user, so KT has 1 to 3 and DS, below, starts at 1
        // again.
        ph.bind(1, "KT").bind(2, i + 1).bind(3, phrases[i]);
        ph.run();
    }
    ph.bind(1, "DS").bind(2, 1).bind(3, QStringLiteral("急件, 請優先處理"));
    ph.run();
    return int(Users.size());
}

void writeNotesAndTypes(Database& db, const QString& company) {
    Statement s = db.prepare(insertSql(QStringLiteral("CMSMS"), cols(QStringLiteral("MS"), 1, 6)));
    struct Line {
        const char* kind;
        const char* code;
        QString name, l1, l2, l3;
    };
    // Notes and sign-off texts share one table and are told apart by kind: "1" for the N codes,
    // "2" for the S codes. Unused text lines are left as null strings.
    const QList<Line> lines = {
        {"1", "N01", QStringLiteral("一般註記"), QStringLiteral("1. 本訂單經雙方簽認後生效。"),
         QStringLiteral("2. 模具所有權歸客戶所有。"), QStringLiteral("3. 付款依各期應收款辦理。")},
        {"1", "N02", QStringLiteral("修模註記"), QStringLiteral("1. 修模期間模具由本公司保管。"),
         QStringLiteral("2. 修模費用另行報價。"), QString()},
        {"1", "N03", QStringLiteral("外銷註記"), QStringLiteral("1. Prices are FOB Keelung."),
         QStringLiteral("2. 以美金報價。"), QString()},
        {"2", "S01", QStringLiteral("標準簽核"), QStringLiteral("總經理:          經理:          承辦:"),
         QStringLiteral("客戶簽認:"), QStringLiteral("日期:")},
        {"2", "S02", QStringLiteral("簡易簽核"), QStringLiteral("主管:          承辦:"), QString(),
         QString()},
    };
    for (const Line& l : lines) {
        bindAudit(s, company, ymd(BaseDate));
        s.bind(5, l.kind).bind(6, l.code).bind(7, l.name).bind(8, l.l1).bind(9, l.l2).bind(10, l.l3);
        s.run();
    }

    Statement t = db.prepare(insertSql(QStringLiteral("CMSMQ"), cols(QStringLiteral("MQ"), 1, 15)));
    struct Type {
        const char* code;
        QString name;
        const char* kind;
        const char* note;
        const char* noteChange;
        const char* signIn;
        const char* signInChange;
        const char* style;
        QString title;
    };
    // The note and sign-off codes refer to the entries above. A3 names neither, so the data
    // includes a type without them.
    const QList<Type> types = {
        {"A1", QStringLiteral("新模訂單"), "F1", "N01", "Y", "S01", "Y", "", QStringLiteral("模具訂單")},
        {"A2", QStringLiteral("修模訂單"), "F1", "N02", "N", "S02", "Y", "", QStringLiteral("修模訂單")},
        {"A3", QStringLiteral("外銷模具訂單"), "F1", "", "Y", "", "Y", "", QStringLiteral("模具訂單(外銷)")},
        {"B1", QStringLiteral("一般採購單"), "F2", "N01", "Y", "S01", "Y", "", QStringLiteral("採購單")},
    };
    for (const Type& ty : types) {
        bindAudit(t, company, ymd(BaseDate));
        // The order follows MQ001 to MQ015 and not the fields of Type: style is the twelfth value
        // and title the fourteenth. The values written out here are the same for every type.
        const QList<QVariant> v = {ty.code,   ty.name,         ty.kind, ty.note,  ty.noteChange,
                                   ty.signIn, ty.signInChange, "1",     "N",      "N",
                                   "N",       ty.style,        "Y",     ty.title, "N"};
        for (int i = 0; i < v.size(); ++i)
            t.bindValue(5 + i, v[i]);
        t.run();
    }
}

// Inserts customers numbered 1 to count and answers count. The place and the trade in the name
// follow from the number, while phone, people and address are drawn from rnd.
int writeCustomers(Database& db, const QString& company, int count, Random& rnd) {
    const QStringList places = {QStringLiteral("台北"), QStringLiteral("新竹"), QStringLiteral("台中"),
                                QStringLiteral("高雄"), QStringLiteral("桃園"), QStringLiteral("台南"),
                                QStringLiteral("彰化"), QStringLiteral("嘉義"), QStringLiteral("基隆"),
                                QStringLiteral("宜蘭")};
    const QStringList cores = {QStringLiteral("精密"),     QStringLiteral("機械"), QStringLiteral("電子"),
                               QStringLiteral("塑膠"),     QStringLiteral("五金"), QStringLiteral("光電"),
                               QStringLiteral("汽車零件"), QStringLiteral("家電"), QStringLiteral("醫療器材"),
                               QStringLiteral("體育用品")};
    const QStringList suffixes = {QStringLiteral("股份有限公司"), QStringLiteral("有限公司"),
                                  QStringLiteral("企業社"), QStringLiteral("工業股份有限公司")};
    const QStringList people = {QStringLiteral("陳"), QStringLiteral("林"), QStringLiteral("黃"),
                                QStringLiteral("張"), QStringLiteral("李"), QStringLiteral("王"),
                                QStringLiteral("吳"), QStringLiteral("劉"), QStringLiteral("蔡"),
                                QStringLiteral("楊")};
    const QStringList given = {QStringLiteral("志明"), QStringLiteral("淑芬"), QStringLiteral("建宏"),
                               QStringLiteral("美惠"), QStringLiteral("俊傑"), QStringLiteral("雅婷")};
    const QStringList areas = {QStringLiteral("02"), QStringLiteral("03"), QStringLiteral("04"),
                               QStringLiteral("07"), QStringLiteral("06")};
    Statement s = db.prepare(insertSql(QStringLiteral("COPMA"), cols(QStringLiteral("MA"), 1, 11)));
    for (int i = 1; i <= count; ++i) {
        // Customer 1 becomes C00001. writeMolds() and writeOrders() rebuild this code from a drawn
        // number instead of looking it up, so the padding must be the same in all three.
        const QString code = QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0'));
        const QString place = places[(i - 1) % places.size()];
        // The trade moves on once all ten places have been used: customer 12 gets the second place
        // with the second trade. The 100 pairs repeat from customer 101, where a name differs at
        // most in its suffix.
        const QString core = cores[((i - 1) / places.size()) % cores.size()];
        const QString name = place + core;
        const QString area = rnd.pick(areas);
        // Always seven digits, split into three and four: 2345678 is printed as 234-5678 after the
        // area code. The last four are padded, so 2340005 still ends in 0005.
        const int number = rnd.range(2000000, 8999999);
        const QString phone = QStringLiteral("%1-%2-%3")
                                  .arg(area)
                                  .arg(number / 10000)
                                  .arg(number % 10000, 4, 10, QLatin1Char('0'));
        // The fax is the phone number plus one within the last four digits: 234-5678 gives
        // 234-5679, and 234-9999 wraps to 234-0000 with the front part unchanged.
        const QString fax = QStringLiteral("%1-%2-%3")
                                .arg(area)
                                .arg(number / 10000)
                                .arg((number + 1) % 10000, 4, 10, QLatin1Char('0'));
        bindAudit(s, company, ymd(BaseDate));
        // Every tenth customer trades in USD and the rest in NTD, so both currencies appear with
        // the smallest automatic count of 12.
        s.bind(5, code)
            .bind(6, name)
            .bind(7, name + rnd.pick(suffixes))
            .bind(8, rnd.pick(people) + rnd.pick(given))
            .bind(9, rnd.pick(people) + rnd.pick(given))
            .bind(10, phone)
            .bind(11, QString())
            .bind(12, fax)
            .bind(13, QStringLiteral("order%1@customer%2.com.tw").arg(i % 7).arg(i))
            .bind(14, place + QStringLiteral("市工業區%1路%2號").arg(rnd.range(1, 9)).arg(rnd.range(1, 300)))
            .bind(15, i % 10 == 0 ? "USD" : "NTD");
        s.run();
    }
    return count;
}

// Inserts molds numbered 1 to count, each with an owner drawn from the customers. The customers
// argument must be at least 1 and no more than the number already written, or a mold would name a
// customer that is not there.
int writeMolds(Database& db, const QString& company, int count, int customers, Random& rnd) {
    const QStringList parts = {QStringLiteral("外殼"), QStringLiteral("面板"), QStringLiteral("底座"),
                               QStringLiteral("齒輪"), QStringLiteral("按鍵"), QStringLiteral("蓋板"),
                               QStringLiteral("支架")};
    const QStringList english = {QStringLiteral("Housing"), QStringLiteral("Panel"), QStringLiteral("Base"),
                                 QStringLiteral("Gear"),    QStringLiteral("Key"),   QStringLiteral("Cover"),
                                 QStringLiteral("Bracket")};
    const QStringList kinds = {QStringLiteral("射出模"), QStringLiteral("沖壓模"), QStringLiteral("壓鑄模")};
    const QStringList makers = {QStringLiteral("三和模具廠"), QStringLiteral("永勝精密"),
                                QStringLiteral("本廠自製")};
    Statement s =
        db.prepare(QStringLiteral("INSERT INTO MTMMB (%1, MB001, MB002, MB003, MB004, MB005, MB006, MB007, "
                                  "MB022) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)")
                       .arg(AuditColumns));
    for (int i = 1; i <= count; ++i) {
        // One index serves both the Chinese and the English part list, which keeps the two names
        // of a mold in step. The lists must therefore have the same length and order.
        const int p = rnd.range(0, int(parts.size()) - 1);
        const int k = rnd.range(0, int(kinds.size()) - 1);
        bindAudit(s, company, ymd(BaseDate));
        // Mold 1 becomes M000001, with six digits where customers have five; writeOrders() builds
        // the same form. The size comes out in steps of 100, such as 300x500x200.
        s.bind(5, QStringLiteral("M%1").arg(i, 6, 10, QLatin1Char('0')))
            .bind(6, parts[p] + kinds[k])
            .bind(7, english[p] + QStringLiteral(" Mold"))
            .bind(8, QStringLiteral("%1x%2x%3")
                         .arg(rnd.range(2, 9) * 100)
                         .arg(rnd.range(2, 9) * 100)
                         .arg(rnd.range(2, 6) * 100))
            .bind(9, rnd.range(1, 8))
            .bind(10, QStringLiteral("DWG-%1").arg(i, 5, 10, QLatin1Char('0')))
            .bind(11, QStringLiteral("C%1").arg(rnd.range(1, customers), 5, 10, QLatin1Char('0')))
            .bind(12, rnd.pick(makers));
        s.run();
    }
    return count;
}

// What writeSignOffs() needs of an order. Type and number are both kept because a number is unique
// only within its type.
struct OrderKey {
    QString type, number, date;
};

// Writes each order head followed by its payment stages, adds to the counts in sum and collects in
// signOff the orders that are to be signed. Many choices depend on the index i and not on rnd, so
// that the special cases turn up at fixed intervals even in a small set.
void writeOrders(Database& db, const DemoOptions& o, int customers, int molds, Random& rnd, DemoSummary& sum,
                 QList<OrderKey>& signOff) {
    const QStringList types = {QStringLiteral("A1"), QStringLiteral("A2"), QStringLiteral("A3")};
    const QStringList remarks = {QString(), QStringLiteral("依報價單辦理"), QStringLiteral("客戶急件"),
                                 QStringLiteral("含試模三次"), QStringLiteral("模具保固一年")};
    QStringList orderColumns = cols(QStringLiteral("TA"), 1, 33);
    Statement head = db.prepare(insertSql(QStringLiteral("MTMTA"), orderColumns));
    Statement line = db.prepare(insertSql(QStringLiteral("MTMTB"), cols(QStringLiteral("TB"), 1, 14)));
    // Spread the orders over enough days that a daily sequence of three digits suffices.
    const int days = std::max(60, o.orders / 150 + 1);
    QHash<QString, int> daily;
    for (int i = 0; i < o.orders; ++i) {
        const QString type = types[i % types.size()];
        // Spreads the orders evenly in rising date order: of 100 orders over 60 days, number 50
        // falls 30 days after the start. The product is made in 64 bits because orders times days
        // can exceed an int.
        const QDate date = BaseDate.addDays(qint64(i) * days / std::max(1, o.orders));
        const QString d = ymd(date);
        // Each type counts separately within a day. A missing key starts at 0, so the first order
        // gets 1 and a number such as 20040105001; another type may hold the same number on that
        // day.
        const int seq = ++daily[type + d];
        const QString number = d + QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'));
        const QString customer = QStringLiteral("C%1").arg(rnd.range(1, customers), 5, 10, QLatin1Char('0'));
        const QString mold = QStringLiteral("M%1").arg(rnd.range(1, molds), 6, 10, QLatin1Char('0'));
        const double amount = rnd.amount(100, 5000);
        const double taxRate = 0.05;
        const QString taxKind = i % 9 == 0 ? QStringLiteral("3") : QStringLiteral("2");
        // Every ninth order has tax kind 3 and no tax, though its rate is still stored as 0.05.
        // For the others the tax is rounded to a whole amount: 12,300 gives 615.
        const double tax = taxKind == QLatin1String("3") ? 0.0 : std::round(amount * taxRate);
        // Between 0 and 0.4 in steps of 0.1. The rest is stored beside it, so the two ratios add
        // up to 1; with 0.3, an amount of 10,000 leaves a share of 7,000.
        const double companyRatio = double(rnd.range(0, 4)) / 10.0;
        const int r = i % 20;
        // The test for 19 must come first, since 19 % 4 is 3 as well and would otherwise give N.
        // Of twenty orders in a row one is V, four are N and fifteen are Y.
        const QString confirm = r == 19      ? QStringLiteral("V")
                                : r % 4 == 3 ? QStringLiteral("N")
                                             : QStringLiteral("Y");
        const QString doc = ymd(date.addDays(rnd.range(0, 3)));
        // Thirty-three values for TA001 to TA033. A braced list is evaluated from left to right,
        // so moving an entry that draws from rnd changes the later ones too. USD and its rate of
        // 30.5 depend on the same test and must stay together, and only an order confirmed with Y
        // names a user.
        QList<QVariant> v = {type,
                             number,
                             d,
                             doc,
                             i % 5 == 4 ? "2" : "1",
                             mold,
                             customer,
                             QStringLiteral("PO-%1").arg(rnd.range(10000, 99999)),
                             QString::number(rnd.range(1, 4)),
                             rnd.range(0, 4) * 30,
                             taxKind,
                             taxRate,
                             i % 10 == 0 ? "USD" : "NTD",
                             i % 10 == 0 ? 30.5 : 1.0,
                             amount,
                             companyRatio,
                             1.0 - companyRatio,
                             double(rnd.range(0, 50) * 1000),
                             std::round(amount * (1.0 - companyRatio)),
                             amount,
                             amount + tax,
                             QStringLiteral("D%1").arg(rnd.range(1, 3), 2, 10, QLatin1Char('0')),
                             rnd.pick(remarks),
                             rnd.chance(0.3) ? rnd.range(1, 3) : 0,
                             rnd.chance(0.4) ? rnd.range(1, 5) : 0,
                             type == QLatin1String("A1") ? "3" : "N",
                             confirm,
                             confirm == QLatin1String("Y") ? Users[rnd.range(0, int(Users.size()) - 1)].id
                                                           : QString(),
                             rnd.chance(0.5) ? QStringLiteral("Q1") : QString(),
                             rnd.chance(0.5) ? QStringLiteral("Q%1").arg(rnd.range(1000, 9999)) : QString(),
                             amount,
                             tax,
                             tax};
        bindAudit(head, o.company, d);
        for (int c = 0; c < v.size(); ++c)
            head.bindValue(5 + c, v[c]);
        head.run();
        ++sum.orders;

        // One order in ten has no payment stages; the rest have one to twelve.
        const int stages = (i % 10 == 7) ? 0 : rnd.range(1, 12);
        if (stages == 0)
            ++sum.ordersWithoutStages;
        double remaining = 1.0;
        for (int s = 1; s <= stages; ++s) {
            // Each stage takes an equal part of what is left, rounded to four decimals, and the
            // last takes the remainder. With three stages the first is 0.3333, the second halves
            // the remaining 0.6667, and the third makes up the difference to 1. Rounding the last
            // one also removes the residue of the floating-point subtractions.
            const double ratio = s == stages ? std::round(remaining * 10000) / 10000
                                             : std::round(remaining / (stages - s + 1) * 10000) / 10000;
            remaining -= ratio;
            const double stageAmount = std::round(amount * ratio);
            // Only stages of orders confirmed with Y can be settled, about three in ten. For other
            // orders the test stops early and draws nothing.
            const bool settled = confirm == QLatin1String("Y") && rnd.chance(0.3);
            // Fourteen values for TB001 to TB014. The fourth is 1 for a single payment; otherwise
            // it starts at 2 and stops at 8, so stages 7 to 12 all have 8. The sixth includes tax:
            // a stage of 3,333 has 167 of tax and makes 3,500. Stages fall due every 30 days, and
            // the fields for a settled stage are filled or left empty together.
            const QList<QVariant> b = {type,
                                       number,
                                       QStringLiteral("%1").arg(s, 4, 10, QLatin1Char('0')),
                                       QString::number(stages == 1 ? 1 : std::min(8, s + 1)),
                                       ratio,
                                       stageAmount + std::round(stageAmount * (tax > 0 ? taxRate : 0.0)),
                                       ymd(date.addDays(30 * s)),
                                       settled ? "Y" : "N",
                                       settled ? QStringLiteral("61") : QString(),
                                       settled ? QStringLiteral("%1").arg(rnd.range(10000000, 99999999))
                                               : QString(),
                                       settled ? QStringLiteral("0001") : QString(),
                                       s == 1 ? QStringLiteral("訂金") : QString(),
                                       stageAmount,
                                       std::round(stageAmount * (tax > 0 ? taxRate : 0.0))};
            bindAudit(line, o.company, d);
            for (int c = 0; c < b.size(); ++c)
                line.bindValue(5 + c, b[c]);
            line.run();
            ++sum.stages;
        }
        // Types repeat every three orders, so i % 6 == 0 picks every second order of the first
        // type, A1; another SignOffType would collect nothing here. The cap of 2,000 is reached at
        // about 12,000 orders.
        if (type == QLatin1String(SignOffType) && signOff.size() < 2000 && i % 6 == 0)
            signOff.append({type, number, d});
    }
}

// Gives each order one to four sign-off steps and answers the total number of steps. Flow numbers
// run on across the orders, while step numbers start at 1 for each.
int writeSignOffs(Database& db, const QList<OrderKey>& orders, Random& rnd) {
    // Eighteen columns but sixteen parameters: TS003 and TS004 are empty texts in the SQL itself,
    // so from TS005 on the parameter number is two below the column number.
    Statement s = db.prepare(QStringLiteral(
        "INSERT INTO ADMTS (TS001, TS002, TS003, TS004, TS005, TS006, TS007, TS008, TS009, TS010, TS011, "
        "TS012, TS013, TS014, TS015, TS016, TS017, TS018)"
        " VALUES (?1, ?2, '', '', ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16)"));
    const QStringList roles = {QStringLiteral("申請人"), QStringLiteral("主管"), QStringLiteral("經理"),
                               QStringLiteral("總經理")};
    // Positions in Users, matched entry by entry with roles. Both lists need as many entries as
    // the largest step count drawn below, which is 4.
    const QList<int> signers = {2, 1, 3, 5}; // AMY applies, DS, JOHN and BOSS sign
    int steps = 0;
    int flow = 0;
    for (const OrderKey& k : orders) {
        ++flow;
        const int count = rnd.range(1, 4);
        // Reads back the text that ymd() made, so the pattern must remain the same as there; a
        // mismatch would give an invalid date and empty date texts.
        QDate when = QDate::fromString(k.date, QStringLiteral("yyyyMMdd"));
        for (int j = 1; j <= count; ++j) {
            const User& u = Users[signers[j - 1]];
            const QString received = when.toString(QStringLiteral("yyyy/MM/dd")) +
                                     QStringLiteral(" 09:%1:00").arg(10 + j, 2, 10, QLatin1Char('0'));
            // The day moves on by at most one between receipt and signature, and the next step is
            // received on the day this one was signed. Even on the same day a signature follows
            // its own receipt: step 1 arrives at 09:11 and is signed in the hour from 11:00.
            when = when.addDays(rnd.range(0, 1));
            const QString signedAt =
                when.toString(QStringLiteral("yyyy/MM/dd")) +
                QStringLiteral(" %1:%2:30").arg(10 + j).arg(rnd.range(0, 59), 2, 10, QLatin1Char('0'));
            s.bind(1, k.type)
                .bind(2, k.number)
                .bind(3, j)
                .bind(4, QStringLiteral("F%1").arg(flow, 6, 10, QLatin1Char('0')))
                .bind(5, "01")
                .bind(6, QStringLiteral("%1").arg(j, 3, 10, QLatin1Char('0')))
                .bind(7, roles[j - 1])
                .bind(8, received)
                .bind(9, signedAt)
                .bind(10, QStringLiteral("核准"))
                .bind(11, u.id)
                .bind(12, u.name)
                .bind(13, u.id)
                .bind(14, u.name)
                .bind(15, u.group + QStringLiteral("-") + QString::number(j))
                .bind(16, u.title);
            s.run();
            ++steps;
        }
    }
    return steps;
}

// Writes one saved set of print conditions as a head row and three detail rows. Company, user, set
// number and ProgramId are repeated in both tables and are what joins them, so they must be
// changed together.
void writeSavedSet(Database& db, const QString& company) {
    Statement h = db.prepare(QStringLiteral("INSERT INTO ADMMU (MU001, MU002, MU003, MU004, MU005, MU006, "
                                            "MU007) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"));
    h.bind(1, company)
        .bind(2, "DS")
        .bind(3, "01")
        .bind(4, QString::fromLatin1(ProgramId))
        .bind(5, QStringLiteral("新模未列印"))
        .bind(6, "Y")
        .bind(7, ymd(BaseDate));
    h.run();
    Statement r =
        db.prepare(QStringLiteral("INSERT INTO ADMMV (MV001, MV002, MV003, MV004, MV005, MV006, MV007, "
                                  "MV008, MV009, MV010) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, 'T')"));
    // Every row needs all four texts, since they are read by fixed position below. The row's place
    // in the list, counted from 1, is stored as MV005.
    const QList<QStringList> rows = {
        {"edtTA001", "A1", "", ""}, {"splTA002", "~", "sp_Range", ""}, {"cboPrintSts", "1", "", ""}};
    for (int i = 0; i < rows.size(); ++i) {
        r.bind(1, company)
            .bind(2, "DS")
            .bind(3, "01")
            .bind(4, QString::fromLatin1(ProgramId))
            .bind(5, i + 1)
            .bind(6, rows[i][0])
            .bind(7, rows[i][1])
            .bind(8, rows[i][2])
            .bind(9, rows[i][3]);
        r.run();
    }
}

} // namespace

// Checks the options before it touches the database, so rejected options leave it as it was. Zero
// orders are allowed and still give the users, settings, customers and molds.
DemoSummary generate(Database& db, const DemoOptions& options) {
    if (options.orders < 0)
        throw DatabaseError(QStringLiteral("The number of orders cannot be negative"));
    if (options.company.isEmpty())
        throw DatabaseError(QStringLiteral("The demo company needs an ID"));
    // Runs before the transaction opens, so a failure in one of the writers takes back their rows
    // but not the schema.
    Schema::create(db);
    // Skips waiting for the disk, which speeds up the bulk insert at the price that a power
    // failure during it can damage the file. SQLite does not allow this change inside a
    // transaction, so it stands before tx.
    db.exec(QStringLiteral("PRAGMA synchronous = OFF"));
    Random rnd(options.seed);
    DemoSummary sum;
    // A positive option is taken as it is; otherwise the count follows the orders. 1,000 orders
    // give 20 customers and 100 molds. The lower limit of 12 also matters for zero orders, as the
    // writers draw from 1 to this count and need at least one.
    const int customers =
        options.customers > 0 ? options.customers : std::clamp(options.orders / 50, 12, 2000);
    const int molds = options.molds > 0 ? options.molds : std::clamp(options.orders / 10, 12, 10000);
    // One transaction for all rows avoids a commit for each insert, and any exception below rolls
    // everything back through the destructor.
    Transaction tx(db);
    Schema::installMessages(db);
    writeCompany(db, options.company);
    writeSystem(db, options.company);
    sum.users = writeUsers(db, options.company);
    writeNotesAndTypes(db, options.company);
    // Customers come before molds and both before orders, so each drawn code names a row that is
    // already there. This order is also the order of the draws from rnd.
    sum.customers = writeCustomers(db, options.company, customers, rnd);
    sum.molds = writeMolds(db, options.company, molds, customers, rnd);
    // Filled by writeOrders() and then read by writeSignOffs(), so the two calls cannot change
    // places.
    QList<OrderKey> signOff;
    writeOrders(db, options, customers, molds, rnd, sum, signOff);
    sum.signOffSteps = writeSignOffs(db, signOff, rnd);
    writeSavedSet(db, options.company);
    tx.commit();
    // Has to wait for the commit, for the same reason that the switch to OFF comes before the
    // transaction.
    db.exec(QStringLiteral("PRAGMA synchronous = FULL"));
    return sum;
}

} // namespace host::DemoData
