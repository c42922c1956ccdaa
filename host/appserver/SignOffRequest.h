#pragma once

#include <QList>
#include <QString>

namespace host {

// One voucher of a sign-off request: the attributes of a <Form .../> element.
struct SignOffForm {
    QString programId;  // qmProgramID
    QString formType;   // qmFormType
    QString sheetNo;    // qmSheetNo
    QString parameter3; // qmParameter3
    QString parameter4; // qmParameter4
};

// Reads "<FormSet> <Form qmProgramID='' qmFormType='A1' qmSheetNo ='0001' ... /> ... </FormSet>".
// Blanks and line breaks may stand anywhere between the parts; attribute names are matched
// without regard to case; values are quoted with ' or ". Raises SqlError naming the offset of
// the first thing that does not fit, and for a form without type or sheet number.
QList<SignOffForm> parseSignOffRequest(const QString& text);

} // namespace host
