#pragma once

#include "host/appserver/SessionRights.h"
#include "host/appserver/SqlSchema.h"
#include "host/appserver/SqlToken.h"

namespace host {

// Adapts the module's SQL texts to the server's database. Both dialects of the module come in:
// LEFT JOIN with "+" for texts, or "(+)" outer joins with "||"; out goes the database's form:
// "$$" tables resolved to the company's database, "+" between texts as "||", "(+)" predicates as
// LEFT JOINs. Text inside string literals and quoted names is never touched, and nothing is added
// to the statement beyond what these translations need.
class SqlDialectAdapter {
public:
    // `companySchema` is the schema name of the company's database ("" for the main database).
    explicit SqlDialectAdapter(const SqlSchema& schema, QString companySchema = {});

    struct Result {
        QString sql;
        SqlTokens tokens; // compact tokens of the adapted statement
        int concatenations = 0;
        bool outerJoins = false;
    };
    Result adapt(const QString& sql) const;
    QString adaptText(const QString& sql) const { return adapt(sql).sql; }

    const SqlSchema& schema() const { return m_schema; }
    // With rights set, every table a statement reads (named with "$$" or not) that the user is
    // limited on is read through the user's view of it; `rights` must outlive the adapter.
    void setRights(const SessionRights* rights) { m_rights = rights; }

private:
    const SqlSchema& m_schema;
    QString m_companySchema;
    const SessionRights* m_rights = nullptr;
};

} // namespace host
