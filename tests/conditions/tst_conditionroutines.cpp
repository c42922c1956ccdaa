/*
 * Calls the free routines behind the option form with literal values and compares their results,
 * mostly from data tables. The routines turn dates, message codes, module names, user rights and
 * key presses into the forms the rest of the program works with. No form or installation is opened
 * and the tests share no state, so they can run alone and in any order. Many rows pin down what
 * happens to input that does not fit: it comes back unchanged, is refused, or gets a default.
 */
#include "conditions/ConditionDates.h"
#include "conditions/ConditionValues.h"
#include "conditions/FormKeys.h"
#include "conditions/MessageCodes.h"
#include "conditions/ProgramIdentity.h"
#include "conditions/UserRights.h"
#include "platform/components/VirtualKeys.h"

#include <QtTest>

using namespace conditions;
using platform::Variant;

class tst_ConditionRoutines : public QObject {
    Q_OBJECT
private slots:
    void normalizeDate_data();
    void normalizeDate();
    void masksAndBlanks_data();
    void masksAndBlanks();
    void messageCodes();
    void formatTemplate_data();
    void formatTemplate();
    void messageKinds_data();
    void messageKinds();
    void programId_data();
    void programId();
    void helpRequest_data();
    void helpRequest();
    void userRights_data();
    void userRights();
    void keys_data();
    void keys();
    void conditionShapes();
};

// The kind sets the order of the parts and the calendar: 1 is year first, 2 month first, 3 day
// first, and 4 and 5 are Minguo years of two and three digits. Whatever the kind, a date that can
// be read becomes year, month and day in eight digits.
void tst_ConditionRoutines::normalizeDate_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("kind 1 short parts") << 1 << "/"
                                        << "2004/1/5"
                                        << "20040105";
    // Spaces around a part are dropped and short parts are filled with zeros, so 2004, 1 and 5
    // become 2004, 01 and 05.
    QTest::newRow("kind 1 padded picture") << 1 << "/"
                                           << " 2004/ 1/ 5 "
                                           << "20040105";
    QTest::newRow("kind 2 month first") << 2 << "/"
                                        << "01/05/2004"
                                        << "20040105";
    QTest::newRow("kind 3 day first") << 3 << "/"
                                      << "05/01/2004"
                                      << "20040105";
    // A Minguo year becomes a western one by adding 1911: 93 + 1911 = 2004 here, and 113 + 1911 =
    // 2024 in the kind 5 row below.
    QTest::newRow("kind 4 two-digit minguo") << 4 << "/"
                                             << "93/01/05"
                                             << "20040105";
    QTest::newRow("kind 5 three-digit minguo") << 5 << "/"
                                               << "093/01/05"
                                               << "20040105";
    QTest::newRow("kind 5 after 2011") << 5 << "-"
                                       << "113-12-31"
                                       << "20241231";
    QTest::newRow("other separator") << 1 << "."
                                     << "2004.02.29"
                                     << "20040229";
    // Text that cannot be read as a date comes back exactly as it was. It does not become empty,
    // because an empty result is what blank input gives.
    QTest::newRow("letters come back") << 1 << "/"
                                       << "2004/ab/05"
                                       << "2004/ab/05";
    QTest::newRow("missing part comes back") << 1 << "/"
                                             << "2004/05"
                                             << "2004/05";
    QTest::newRow("negative part comes back") << 1 << "/"
                                              << "2004/-1/05"
                                              << "2004/-1/05";
    QTest::newRow("empty") << 1 << "/"
                           << ""
                           << "";
    // A picture holding only separators and spaces counts as no date, the same as empty text. The
    // year part is four spaces wide in kind 1 and three in kind 5.
    QTest::newRow("blank picture kind 1") << 1 << "/"
                                          << "    /  /  "
                                          << "";
    QTest::newRow("blank picture kind 5") << 5 << "/"
                                          << "   /  /  "
                                          << "";
    // An unknown kind gives an empty result even though the text is a readable date, unlike
    // unreadable text in a known kind, which is handed back.
    QTest::newRow("unknown kind") << 7 << "/"
                                  << "2004/01/05"
                                  << "";
    // Dates inside condition data are eight digits, whatever the year.
    QTest::newRow("year before 1000") << 1 << "/"
                                      << "0224/01/31"
                                      << "02240131";
    // Invalid calendar dates are normalised; the date check rejects them afterwards.
    QTest::newRow("not a calendar date") << 1 << "/"
                                         << "2004/02/30"
                                         << "20040230";
}

void tst_ConditionRoutines::normalizeDate() {
    QFETCH(int, kind);
    QFETCH(QString, sep);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(NormalizeDateText(text, kind, sep), expected);
}

// The blank picture is the mask up to its first semicolon with each 9 turned into a space, so
// 99/99/99 becomes two spaces, a slash, two spaces, a slash and two spaces. The two routines have
// to agree on this for each kind, or an untouched date field would not be recognised as blank.
void tst_ConditionRoutines::masksAndBlanks_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("sep");
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("blank");
    QTest::newRow("1") << 1 << "/"
                       << "9999/99/99;1; "
                       << "    /  /  ";
    QTest::newRow("2") << 2 << "/"
                       << "99/99/9999;1; "
                       << "  /  /    ";
    QTest::newRow("3") << 3 << "-"
                       << "99-99-9999;1; "
                       << "  -  -    ";
    QTest::newRow("4") << 4 << "/"
                       << "99/99/99;1; "
                       << "  /  /  ";
    QTest::newRow("5") << 5 << "/"
                       << "999/99/99;1; "
                       << "   /  /  ";
    // A kind outside 1 to 5 gets no digits for the year, but the separator that would follow the
    // year is still there.
    QTest::newRow("other: no year") << 0 << "/"
                                    << "/99/99;1; "
                                    << "/  /  ";
}

void tst_ConditionRoutines::masksAndBlanks() {
    QFETCH(int, kind);
    QFETCH(QString, sep);
    QFETCH(QString, mask);
    QFETCH(QString, blank);
    QCOMPARE(DateMaskFor(kind, sep), mask);
    QCOMPARE(BlankDateFor(kind, sep), blank);
}

// A code is split at its semicolons into the type, the id and then the arguments. The argument
// list is filled up with empty texts to MessageParamSlots even when the code carries none, so a
// slot can be read without first checking how many arguments came.
void tst_ConditionRoutines::messageCodes() {
    const MessageCode plain = ParseMessageCode(QStringLiteral("E;000006"));
    QCOMPARE(plain.type, QStringLiteral("E"));
    QCOMPARE(plain.id, QStringLiteral("000006"));
    QCOMPARE(plain.params.size(), MessageParamSlots);
    // The joined text is empty only when each slot is, so one check covers them all.
    QVERIFY(plain.params.join(QString()).isEmpty());

    const MessageCode withArgs = ParseMessageCode(QStringLiteral("W;000002;選擇條件文字;3;2"));
    // Four slots are compared for three arguments, to show that the slot after the last argument
    // is an empty text.
    QCOMPARE(withArgs.params.mid(0, 4), (QStringList{"選擇條件文字", "3", "2", ""}));

    // The tenth argument has to be the last element: it is neither cut off nor followed by
    // padding.
    const MessageCode ten = ParseMessageCode(QStringLiteral("I;000001;1;2;3;4;5;6;7;8;9;10"));
    QCOMPARE(ten.params.last(), QStringLiteral("10"));
}

// Each %s takes the next argument, and surplus arguments are ignored, as the first row shows. The
// expected column is used only when ok is true; refused rows leave it empty.
void tst_ConditionRoutines::formatTemplate_data() {
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no placeholders") << "無法連線" << QStringList{"x"} << true << "無法連線";
    QTest::newRow("in order") << "陣列 %s 應有 %s 個" << QStringList{"A", "9"} << true << "陣列 A 應有 9 個";
    // The doubled percent sign gives one percent sign and uses up no argument, so the single
    // argument is still there for the %s.
    QTest::newRow("percent sign") << "100%% %s" << QStringList{"ok"} << true << "100% ok";
    // One argument for two placeholders refuses the whole template; no half-filled text is given
    // back.
    QTest::newRow("too few arguments") << "%s %s" << QStringList{"a"} << false << "";
    // Only %s is a known placeholder here, so %d is refused even though an argument is there for
    // it.
    QTest::newRow("number conversion") << "%d items" << QStringList{"3"} << false << "";
    QTest::newRow("trailing percent") << "50%" << QStringList{} << false << "";
}

void tst_ConditionRoutines::formatTemplate() {
    QFETCH(QString, templ);
    QFETCH(QStringList, args);
    QFETCH(bool, ok);
    QFETCH(QString, expected);
    // The starting text is neither empty nor an expected result, so the last check can tell an
    // output that was left alone from one that was cleared on refusal.
    QString out = QStringLiteral("untouched");
    QCOMPARE(FormatMessageTemplate(templ, args, &out), ok);
    QCOMPARE(out, ok ? expected : QStringLiteral("untouched"));
}

// One letter decides both the dialog type and its default buttons. The buttons are bit flags
// joined with |, so the comparison covers the whole set. C and W give the same pair, while D
// differs from them only in its buttons.
void tst_ConditionRoutines::messageKinds_data() {
    using namespace platform;
    QTest::addColumn<QString>("letter");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("buttons");
    QTest::newRow("C") << "C" << int(mtWarning) << int(mbOK | mbCancel);
    QTest::newRow("D") << "D" << int(mtWarning) << int(mbYes | mbNo | mbCancel);
    QTest::newRow("E") << "E" << int(mtError) << int(mbOK);
    QTest::newRow("I") << "I" << int(mtInformation) << int(mbOK);
    QTest::newRow("Q") << "Q" << int(mtConfirmation) << int(mbOK | mbCancel);
    QTest::newRow("W") << "W" << int(mtWarning) << int(mbOK | mbCancel);
    // An unknown letter still gives a dialog that can be shown and closed: a custom type with a
    // single OK button.
    QTest::newRow("other") << "Z" << int(mtCustom) << int(mbOK);
}

void tst_ConditionRoutines::messageKinds() {
    QFETCH(QString, letter);
    QFETCH(int, type);
    QFETCH(int, buttons);
    const MessageKind k = MessageKindOf(letter);
    QCOMPARE(int(k.dialogType), type);
    QCOMPARE(k.defaultButtons, buttons);
}

// The id is the upper-case file name without folder and extension, less one closing character, or
// two for a stand-alone program, but a name is not cut below six characters. Zeze02Z has seven and
// becomes ZEZE02, Zeze02ZE loses two and becomes the same, Abcdef has six and stays whole, and so
// does the five-character Abcde.
void tst_ConditionRoutines::programId_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("standAlone");
    QTest::addColumn<QString>("id");
    QTest::addColumn<bool>("detectedStandAlone");
    QTest::newRow("library") << "/opt/erp/Zeze02Z.so" << false << "ZEZE02" << false;
    // The backslashes have to work as folder separators on whatever platform the test runs, or the
    // folder would end up in the id.
    QTest::newRow("windows library") << "C:\\ERP\\Zuve02Z.dll" << false << "ZUVE02" << false;
    QTest::newRow("stand-alone cuts two") << "/opt/erp/Zeze02ZE" << true << "ZEZE02" << true;
    QTest::newRow("short name keeps six") << "/x/Abcdef.so" << false << "ABCDEF" << false;
    QTest::newRow("shorter than six kept whole") << "/x/Abcde.so" << false << "ABCDE" << false;
    QTest::newRow("long name") << "/x/Mtmr02Z.DLL" << false << "MTMR02" << false;
}

void tst_ConditionRoutines::programId() {
    QFETCH(QString, file);
    QFETCH(bool, standAlone);
    QFETCH(QString, id);
    QFETCH(bool, detectedStandAlone);
    // The row's own flag is passed in and the detection is checked apart from it, so a wrong
    // detection cannot show up as a wrong id.
    QCOMPARE(ProgramIdFromModule(file, standAlone), id);
    QCOMPARE(IsStandAloneModule(file), detectedStandAlone);
}

// In these rows the first three characters are the module. The help id opens with two digits taken
// from the letters after it, then has the last two characters of the program and four zeros. R
// gives 12 and B gives 13, so MTMR02 becomes 12, 02 and 0000.
void tst_ConditionRoutines::helpRequest_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("hasHelp");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("helpId");
    QTest::newRow("report letter R") << "MTMR02" << true << "MTM"
                                     << "12020000";
    QTest::newRow("batch letter B") << "COPB15" << true << "COP"
                                    << "13150000";
    // An A in fourth place changes the first digit to 6 and lets the fifth character choose the
    // second: A and R give 62. The program is only six characters long, so its last two are R3 and
    // the R appears in the help id as well.
    QTest::newRow("A shifts to letter 5") << "INVAR3" << true << "INV"
                                          << "62R30000";
    // M works like A but with 8 as the first digit: M and B give 83, followed by 07.
    QTest::newRow("M shifts to letter 5") << "ACTMB07" << true << "ACT"
                                          << "83070000";
    QTest::newRow("voucher letter E has none") << "ZEZE02" << false << ""
                                               << "";
    // The shift alone is not enough; the fifth character must also be a letter that has help, and
    // X is not.
    QTest::newRow("A then other letter") << "INVAX3" << false << ""
                                         << "";
    // Three characters leave no fourth letter to look at, so there is no help and both outputs are
    // empty.
    QTest::newRow("too short") << "ZEZ" << false << ""
                               << "";
}

void tst_ConditionRoutines::helpRequest() {
    QFETCH(QString, program);
    QFETCH(bool, hasHelp);
    QFETCH(QString, module);
    QFETCH(QString, helpId);
    QString m, id;
    QCOMPARE(HelpRequestFor(program, &m, &id), hasHelp);
    QCOMPARE(m, module);
    QCOMPARE(id, helpId);
}

// Element 1 of the array is text with commas: its first field is the role and its fourth the
// permission letters. Element 3 is the group. right7 and right8 come from the seventh and eighth
// permission letters, where an N refuses.
void tst_ConditionRoutines::userRights_data() {
    QTest::addColumn<Variant>("power");
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<QString>("group");
    QTest::addColumn<bool>("right7");
    QTest::addColumn<bool>("right8");
    QTest::newRow("all granted") << Variant(
                                        QList<Variant>{"", "S,KT,SDTest,YYYYYYYY,ZEZE02,MTMTA", "KT", "G01"})
                                 << "S"
                                 << "YYYYYYYY"
                                 << "G01" << true << true;
    QTest::newRow("letter 7 refused")
        << Variant(QList<Variant>{"", "U,amy,SDTest,YYYYYYNY,ZEZE02,MTMTA", "amy", "G02"}) << "U"
        << "YYYYYYNY"
        << "G02" << false << true;
    QTest::newRow("letter 8 refused")
        << Variant(QList<Variant>{"", "U,amy,SDTest,YYYYYYYN", "amy", ""}) << "U"
        << "YYYYYYYN"
        << "" << true << false;
    // NNN has no seventh or eighth letter, so both rights are granted although each letter present
    // is N.
    QTest::newRow("short letters allow") << Variant(QList<Variant>{"", "U,amy,SDTest,NNN", "amy", "G"}) << "U"
                                         << "NNN"
                                         << "G" << true << true;
    // With element 1 missing, the texts are empty and both rights keep their default, which is
    // granted. A value that is no array at all ends the same way.
    QTest::newRow("missing elements") << Variant(QList<Variant>{"x"}) << ""
                                      << ""
                                      << "" << true << true;
    QTest::newRow("not an array") << Variant() << ""
                                  << ""
                                  << "" << true << true;
}

void tst_ConditionRoutines::userRights() {
    QFETCH(Variant, power);
    const UserRights r = ParseUserRights(power);
    // QTEST compares with the column of the given name in the current row, which is why only power
    // is fetched above.
    QTEST(r.userRole, "role");
    QTEST(r.permissions, "permissions");
    QTEST(r.userGroup, "group");
    QTEST(r.lookupRight7, "right7");
    QTEST(r.lookupRight8, "right8");
}

void tst_ConditionRoutines::keys_data() {
    using namespace platform;
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("action");
    const int ctrl = int(ShiftFlag::Ctrl), alt = int(ShiftFlag::Alt);
    QTest::newRow("Esc") << int(VK_ESCAPE) << 0 << int(FormKeyAction::Close);
    QTest::newRow("F1") << int(VK_F1) << 0 << int(FormKeyAction::Help);
    QTest::newRow("F2") << int(VK_F2) << 0 << int(FormKeyAction::Lookup);
    QTest::newRow("F3") << int(VK_F3) << 0 << int(FormKeyAction::Search);
    QTest::newRow("Ctrl+Left") << int(VK_LEFT) << ctrl << int(FormKeyAction::PreviousPage);
    QTest::newRow("Ctrl+Right") << int(VK_RIGHT) << ctrl << int(FormKeyAction::NextPage);
    QTest::newRow("plain Right") << int(VK_RIGHT) << 0 << int(FormKeyAction::None);
    QTest::newRow("Ctrl+Alt+I") << int('I') << (ctrl | alt) << int(FormKeyAction::ShowDetails);
    QTest::newRow("Ctrl+I") << int('I') << ctrl << int(FormKeyAction::None);
    QTest::newRow("Ctrl+Alt+V") << int('V') << (ctrl | alt) << int(FormKeyAction::ModuleFolder);
    QTest::newRow("letter") << int('A') << 0 << int(FormKeyAction::None);
}

void tst_ConditionRoutines::keys() {
    QFETCH(int, key);
    QFETCH(int, shift);
    QFETCH(int, action);
    QCOMPARE(int(FormKeyActionOf(key, shift)), action);
}

// Both shapes are arrays whose element 0 is a text that marks the shape by the code of its first
// character, 4 for a range and 5 for a list. The content starts at index 1, so a range ends at
// index 2.
void tst_ConditionRoutines::conditionShapes() {
    const Variant range = MakeRange(QStringLiteral("A"), QStringLiteral("B"));
    QCOMPARE(range.lowBound(), 0);
    QCOMPARE(range.highBound(), 2);
    QCOMPARE(range.at(0).toText().at(0).unicode(), ushort(4));
    QCOMPARE(range.at(2).toText(), QStringLiteral("B"));

    const Variant list = MakeList({{"M001", "模具一"}, {"M002", "模具二"}});
    // Two rows and the marker give a high bound of 2, so rows count from 1: at(2).at(1) is the
    // second column of the second row.
    QCOMPARE(list.highBound(), 2);
    QCOMPARE(list.at(0).toText().at(0).unicode(), ushort(5));
    QCOMPARE(list.at(2).at(1).toText(), QStringLiteral("模具二"));
    // An empty list still holds its marker, so the high bound is 0 and not -1, and a loop over the
    // rows from index 1 does not run.
    QCOMPARE(MakeList({}).highBound(), 0);
}

QTEST_GUILESS_MAIN(tst_ConditionRoutines)
#include "tst_conditionroutines.moc"
