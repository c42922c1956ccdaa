#pragma once

#include <QString>

// The mold-order report query as the option form writes it, in both dialects: select, from and the
// initial where text, verbatim.
namespace MoldOrderQuery {

inline const QString Select0 = QStringLiteral(
    "SELECT MTMTA.*,MTMTB.*,TB009+'-'+TB010+'-'+TB011 AS TB009C,TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,"
    "MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS "
    "COPMA002,"
    "MA008 AS COPMA008,MQ002 AS CMSMQ002,MTMTA.CREATOR AS M_CREATOR, ADMMF.MF002 AS ADMMF002,TA029+'-'+TA030 "
    "AS TA029C ,"
    "MB022,A.MF002 AS AMF002 ");
inline const QString From0 = QStringLiteral("FROM $$MTMTA MTMTA LEFT JOIN $$MTMTB MTMTB ON TA001=TB001 AND "
                                            "TA002=TB002 LEFT JOIN $$CMSMQ CMSMQ ON TA001=MQ001 "
                                            "LEFT JOIN $$COPMA COPMA ON TA007=MA001 LEFT JOIN $$MTMMB MTMMB "
                                            "ON TA006=MB001 LEFT JOIN $$ADMMF ADMMF ON "
                                            "TA028=MF001 LEFT JOIN $$ADMMF A ON MTMTA.CREATOR=A.MF001 ");
inline const QString Where0 = QStringLiteral("WHERE 1=1 ");

inline const QString Select1 = QStringLiteral(
    "SELECT MTMTA.*,TB003,TB004,TB007,TB005,TB006,TB013,TB014,TB009||'-'||TB010||'-'||TB011 AS "
    "TB009C,TB008,TB012,"
    "TA031+TA032 AS TA031C,TA020+TA033 AS TA020C,MB002 AS MTMMB002,MB003 AS MTMMB003,MB004 AS MTMMB004,"
    "MB005 AS MTMMB005,MB006 AS MTMMB006,MA002 AS COPMA002,MA008 AS COPMA008,MQ002 AS CMSMQ002 ");
inline const QString From1 =
    QStringLiteral("FROM $$MTMTA MTMTA, $$MTMTB MTMTB, $$CMSMQ CMSMQ, $$COPMA COPMA, $$MTMMB MTMMB ");
inline const QString Where1 = QStringLiteral(
    "WHERE TA001=TB001(+) AND TA002=TB002(+) AND TA001=MQ001(+) AND TA007=MA001(+) AND TA006=MB001(+) ");

// The where text with the user's data-rights condition, as the option form composes it: the
// report's own conditions in parentheses right after the keyword, the rights condition after.
inline QString composeWhere(const QString& where, const QString& rights) {
    QString w = where.trimmed();
    const qsizetype p = w.toUpper().indexOf(QLatin1String("WHERE "));
    w.insert(p + 6, QLatin1Char('('));
    w += QLatin1Char(')');
    if (!rights.isEmpty())
        w += QStringLiteral(" and (") + rights + QLatin1Char(')');
    return QLatin1Char(' ') + w + QLatin1Char(' ');
}

// AppendCondition of the option form.
inline void appendCondition(QString& where, const QString& field, const QString& condition) {
    if (field.isEmpty() || condition.isEmpty())
        return;
    const QString part = QLatin1Char('(') + field + condition + QLatin1Char(')');
    where = where.isEmpty() ? part : where + QStringLiteral(" and ") + part;
}

} // namespace MoldOrderQuery
