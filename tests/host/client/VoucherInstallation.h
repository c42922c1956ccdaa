#pragma once

#include "CorvaneProcess.h"
#include "tests/support/PdfInfo.h"

#include "host/data/Database.h"
#include "host/data/Statement.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// A demo installation made by `corvane install` in a temporary folder, in one SQL dialect, with
// its database open for reading what the commands did there.
class VoucherInstallation {
public:
    explicit VoucherInstallation(int dialect = 0, int orders = 40) {
        const CorvaneRun r =
            corvane({QStringLiteral("install"), root(), QStringLiteral("--orders"), QString::number(orders),
                     QStringLiteral("--dialect"), QString::number(dialect)});
        m_installed = r.exitCode == 0;
        if (m_installed)
            m_db = std::make_unique<host::Database>(root() + QStringLiteral("/S_DATA/SDTest.db"));
        else
            qWarning("corvane install failed: %s", qPrintable(r.err));
    }

    bool installed() const { return m_installed; }
    QString root() const { return m_dir.filePath(QStringLiteral("inst")); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString registry() const { return root() + QStringLiteral("/registry.ini"); }

    CorvaneRun run(const QStringList& args, const QProcessEnvironment& extra = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        env.insert(QStringLiteral("CORVANE_REGISTRY"), registry());
        env.insert(extra);
        return runCorvane(args, env);
    }

    // One column of every row of a query, as text.
    QStringList column(const QString& sql, const QStringList& binds = {}) const {
        host::Statement s = m_db->prepare(sql);
        for (int i = 0; i < binds.size(); ++i)
            s.bind(i + 1, binds[i]);
        QStringList values;
        while (s.step())
            values << s.text(0);
        return values;
    }
    void exec(const QString& sql) const { m_db->exec(sql); }

    // The orders of a type that the form's defaults pick: confirmed and never printed.
    QStringList unprintedConfirmed(const QString& type) const {
        return column(QStringLiteral("SELECT TA002 FROM MTMTA WHERE TA001 = ?1 AND TA027 = 'Y' AND TA025 = 0 "
                                     "ORDER BY TA002"),
                      {type});
    }
    // The voucher pages of an order: two payment stages to a page, one page without stages.
    int voucherPages(const QString& type, const QString& number) const {
        const int stages =
            column(QStringLiteral("SELECT count(*) FROM MTMTB WHERE TB001 = ?1 AND TB002 = ?2"),
                   {type, number})
                .value(0)
                .toInt();
        return std::max(1, (stages + 1) / 2);
    }
    int voucherPages(const QString& type, const QStringList& numbers) const {
        int pages = 0;
        for (const QString& n : numbers)
            pages += voucherPages(type, n);
        return pages;
    }
    // The print or send count of every order of a type, by number.
    QMap<QString, int> counts(const QString& column, const QString& type) const {
        QMap<QString, int> map;
        host::Statement s =
            m_db->prepare(QStringLiteral("SELECT TA002, %1 FROM MTMTA WHERE TA001 = ?1").arg(column));
        s.bind(1, type);
        while (s.step())
            map.insert(s.text(0), int(s.integer(1)));
        return map;
    }

private:
    QTemporaryDir m_dir;
    bool m_installed = false;
    std::unique_ptr<host::Database> m_db;
};
