#pragma once

#include <QString>
#include <QStringList>

// What the voucher option form hands a voucher layout once the query gave rows: the voucher type,
// the request for the sign-off history, the header texts (0 voucher title, 1 creation date,
// 2 "no more data", 3 "continued"), whether sign-in lines, notes and totals print on every page,
// the notes, the sign-in lines, and the sign-in lines as the user typed them (printed when no
// sign-off history is found). The voucher layout base implements it.
class TVRVoucherLayout {
public:
    virtual ~TVRVoucherLayout() = default;

    virtual void SetVoucherType(const QString& type) = 0;
    virtual void FetchSignOffData() = 0;
    virtual void SetHeaderText(int kind, const QString& text) = 0;
    virtual void SetEveryPage(bool signIn, bool notes, bool totals) = 0;
    virtual void SetNotes(const QStringList& lines) = 0;
    virtual void SetSignInLines(const QStringList& lines) = 0;
    virtual void SetTypedSignInLines(const QStringList& lines) = 0;
};
