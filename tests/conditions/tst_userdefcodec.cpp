/*
 * Checks how the content of a control on the option form becomes a stored row of name, value, kind
 * and flag, and how such a row is put back. addCases() feeds two tests: one compares the encoded
 * row with expected texts, the other loads it into a fresh form and encodes it again. The tag of a
 * case is also the key by which prepare() fills the control, so the two have to be changed
 * together. The remaining tests give hand-written values to the loading side, among them ones it
 * must refuse. The date kind comes from the installation, so it has to be set before openForm().
 */
#include "UserDefTestForm.h"

#include "conditions/PanelAccess.h"
#include "conditions/UserDefCodec.h"
#include "conditions/UserDefValues.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/MessageDialog.h"

#include <QPointer>
#include <QtTest>

using platform::Variant;

namespace {

// A stored value as text: list rows as [caption|sub-item][...], the parts of a value plain text
// cannot hold as {part|part}, anything else as its text.
QString render(const Variant& v) {
    // The mark keeps a value that was never set apart from an empty text, which renders as
    // nothing. The cases for blank controls expect the latter.
    if (!v.isArray())
        return v.isEmpty() ? QStringLiteral("<empty>") : v.toText();
    QString out;
    QStringList flat;
    for (const Variant& e : v.elements()) {
        // Plain parts and rows are collected apart, because the kind of element decides which
        // brackets the result gets.
        if (!e.isArray()) {
            flat << e.toText();
            continue;
        }
        QStringList parts;
        for (const Variant& p : e.elements())
            parts << p.toText();
        out += QLatin1Char('[') + parts.join(QLatin1Char('|')) + QLatin1Char(']');
    }
    // One plain part is enough to choose the braces, and the text then shows the plain parts only.
    // An array without elements gives an empty text, the same as an empty string does.
    return flat.isEmpty() ? out : QLatin1Char('{') + flat.join(QLatin1Char('|')) + QLatin1Char('}');
}

// The date settings of the test form: its date fields in the installation's date kind.
conditions::UserDefDates dates(TfrmZezSets* f) {
    // The settings are read from the form at each call, so encoding and loading follow the date
    // kind that this form was opened with.
    return {f->DateFields(), f->DateKind(), f->DateSeparator()};
}

} // namespace

class tst_UserDefCodec : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void encodesByClass_data();
    void encodesByClass();
    void loadGivesTheValueBack_data();
    void loadGivesTheValueBack();
    void loadByKind_data();
    void loadByKind();
    void datesTheFormCannotShowAreRefused_data();
    void datesTheFormCannotShowAreRefused();
    void loadListRowsTakesArraysOnly();
    void storedShapes_data();
    void storedShapes();

private:
    std::unique_ptr<DemoInstallation> m_inst;
    QPointer<TfrmZezSets> m_form;
    TfrmZezSets* openForm();
    void prepare(TfrmZezSets* f, const QString& tag);
    static void addCases();
};

void tst_UserDefCodec::initTestCase() {
    // One call serves the whole class, since no test here changes the module name.
    TfrmBaseGene::SetModuleFileNameOverride(QStringLiteral("/opt/erp/Zeze02Z.so"));
    platform::setMessageDialogResponder(
        [](const platform::MessageDialogRequest&) { return int(platform::mrOk); });
}

void tst_UserDefCodec::init() {
    m_inst = std::make_unique<DemoInstallation>();
}

void tst_UserDefCodec::cleanup() {
    // The pointer is null when the test opened no form or its form is already destroyed.
    if (m_form)
        m_form->free();
    // Carries out deletions that were only posted and would otherwise wait for an event loop. The
    // form has to be gone before its host services and the installation are taken away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host::unregisterHostServices();
    m_inst.reset();
}

// The services are handed over before opening, because the form loads its settings from them.
// m_form is overwritten at each call and cleanup() frees only the form it points to, so a test
// that needs a second form has to free the first one itself.
TfrmZezSets* tst_UserDefCodec::openForm() {
    m_form = new TfrmZezSets;
    m_form->SetHostServices(DemoInstallation::services());
    m_form->OpenWithParams(m_form->openParams());
    return m_form;
}

// Puts the control named by the case into the state the case describes.
void tst_UserDefCodec::prepare(TfrmZezSets* f, const QString& tag) {
    // Tags without a branch leave the control as the opened form has it: the blank date, the empty
    // list, the unticked check box and the control that does not exist. Those cases therefore rely
    // on a fresh form being blank in these places. A mistyped tag would also end up here without
    // any message.
    if (tag == QLatin1String("edit"))
        f->edtTA001->setText(QStringLiteral("N01-0001 "));
    else if (tag == QLatin1String("masked date"))
        f->edPrintDate()->setText(QStringLiteral("2004/03/05"));
    else if (tag == QLatin1String("range")) {
        f->splTA002->edBegin->setText(QStringLiteral("C1"));
        f->splTA002->edFinal->setText(QStringLiteral("C9"));
    } else if (tag == QLatin1String("range, bounds with ~")) {
        f->splTA002->edBegin->setText(QStringLiteral("C~1"));
        f->splTA002->edFinal->setText(QStringLiteral("C~9"));
    } else if (tag == QLatin1String("range, bounds with ;")) {
        f->splTA002->edBegin->setText(QStringLiteral("C;1"));
        f->splTA002->edFinal->setText(QStringLiteral("C;9"));
    } else if (tag == QLatin1String("date range, end open")) {
        // The mask is set before the text so that the bound is entered in the form's date picture.
        // The end bound is not touched, which makes it the open one.
        f->splDate->setEditMask(f->DateMask());
        f->splDate->edBegin->setText(QStringLiteral("2004/02/01"));
    } else if (tag == QLatin1String("list")) {
        f->splTA003->ListBox->AddRow({QStringLiteral("M01"), QStringLiteral("一號")});
        f->splTA003->ListBox->AddRow({QStringLiteral("M02"), QStringLiteral("二號")});
    } else if (tag == QLatin1String("user choice, range")) {
        // A panel of this style holds both a range and a list; userChoice says which one counts,
        // true for the range and false for the list.
        f->splTA002->setStyle(controls::sp_UserChoice);
        f->splTA002->setUserChoice(true);
        f->splTA002->edBegin->setText(QStringLiteral("C1"));
        f->splTA002->edFinal->setText(QStringLiteral("C2"));
    } else if (tag == QLatin1String("user choice, list")) {
        f->splTA002->setStyle(controls::sp_UserChoice);
        f->splTA002->setUserChoice(false);
        f->splTA002->ListBox->AddRow({QStringLiteral("C5"), QStringLiteral("五")});
    } else if (tag == QLatin1String("combo item"))
        f->cboType->setItemIndex(2);
    else if (tag == QLatin1String("combo text"))
        f->cboKind->setText(QStringLiteral("壓鑄模"));
    else if (tag == QLatin1String("combo text that is a number"))
        f->cboKind->setText(QStringLiteral("1"));
    else if (tag == QLatin1String("check box on"))
        f->chkPrinted->setChecked(true);
    else if (tag == QLatin1String("grid")) {
        f->grdMolds->setCell(1, 1, QStringLiteral("G01"));
        f->grdMolds->setCell(1, 2, QStringLiteral("G02"));
        // This cell must not appear in the stored value, which is taken from column 1 alone.
        f->grdMolds->setCell(0, 1, QStringLiteral("not column 1"));
    } else if (tag == QLatin1String("grid, cells with ;")) {
        // Row 2 is left empty between two filled rows, to show that the gap is kept and G03 does
        // not move up.
        f->grdMolds->setCell(1, 1, QStringLiteral("G01;G02"));
        f->grdMolds->setCell(1, 3, QStringLiteral("G03"));
    }
}

// The value column is in the notation of render(): brackets for list rows, braces for parts stored
// apart, bare text otherwise. Kind is filled only for the select panels, and flag only for the
// user choice style.
void tst_UserDefCodec::addCases() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flag");
    // The trailing space belongs to the value: edit text is stored as typed, without trimming.
    QTest::newRow("edit") << "edtTA001"
                          << "N01-0001 "
                          << ""
                          << "";
    // A date is stored as eight digits and not as the form shows it, so that the row can be loaded
    // under another date kind.
    QTest::newRow("masked date") << "edPrintDate"
                                 << "20040305"
                                 << ""
                                 << "";
    // A blank date field stores an empty text and not the picture of separators and spaces.
    QTest::newRow("masked date, blank") << "edPrintDate"
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("range") << "splTA002"
                           << "C1~C9"
                           << "sp_Range"
                           << "";
    // A bound holding "~" cannot be written as "begin~end": the two bounds are stored apart.
    QTest::newRow("range, bounds with ~") << "splTA002"
                                          << "{C~1|C~9}"
                                          << "sp_Range"
                                          << "";
    // A semicolon has no meaning in a range, so these bounds can stay in the plain text form; only
    // the tilde forces them apart.
    QTest::newRow("range, bounds with ;") << "splTA002"
                                          << "C;1~C;9"
                                          << "sp_Range"
                                          << "";
    // The tilde stays even when the end is open, since it is what shows that the date before it is
    // the begin bound.
    QTest::newRow("date range, end open") << "splDate"
                                          << "20040201~"
                                          << "sp_Range"
                                          << "";
    QTest::newRow("list") << "splTA003"
                          << "[M01|一號][M02|二號]"
                          << "sp_Discrete"
                          << "";
    QTest::newRow("list, empty") << "splTA003"
                                 << ""
                                 << "sp_Discrete"
                                 << "";
    // The flag records which half of the panel the value came from, Y for the range and N for the
    // list in the next case. Loading needs it to know where to put the value.
    QTest::newRow("user choice, range") << "splTA002"
                                        << "C1~C2"
                                        << "sp_UserChoice"
                                        << "Y";
    QTest::newRow("user choice, list") << "splTA002"
                                       << "[C5|五]"
                                       << "sp_UserChoice"
                                       << "N";
    // A chosen item is stored by its index, counted from 0, so 2 is the third item. Text without
    // such an index is stored as itself, as in the next case.
    QTest::newRow("combo item") << "cboType"
                                << "2"
                                << ""
                                << "";
    QTest::newRow("combo text") << "cboKind"
                                << "壓鑄模"
                                << ""
                                << "";
    // A text that reads as a number would come back as an item index.
    QTest::newRow("combo text that is a number") << "cboKind"
                                                 << "{1}"
                                                 << ""
                                                 << "";
    QTest::newRow("check box on") << "chkPrinted"
                                  << "Y"
                                  << ""
                                  << "";
    QTest::newRow("check box off") << "chkPrinted"
                                   << "N"
                                   << ""
                                   << "";
    // Cells are stored from row 1 down and empty ones are kept, because only the position in the
    // text tells which row a cell belongs to.
    QTest::newRow("grid") << "grdMolds"
                          << "G01;G02;;"
                          << ""
                          << "";
    // The first cell holds a semicolon itself. In joined text it would read as two cells and push
    // G03 down a row, so the cells are stored as separate parts.
    QTest::newRow("grid, cells with ;") << "grdMolds"
                                        << "{G01;G02||G03}"
                                        << ""
                                        << "";
}

void tst_UserDefCodec::encodesByClass_data() {
    addCases();
    // This row is not in addCases() because there would be no control to load it back into.
    QTest::newRow("no such control") << "edtNothing"
                                     << ""
                                     << ""
                                     << "";
}

void tst_UserDefCodec::encodesByClass() {
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QFETCH(QString, flag);
    TfrmZezSets* f = openForm();
    prepare(f, QString::fromUtf8(QTest::currentDataTag()));
    // The name is passed with spaces around it, while the check below expects it without them: the
    // stored name is trimmed.
    const Variant row =
        conditions::EncodeUserDefRow(f, dates(f), QStringLiteral(" ") + control + QStringLiteral(" "));
    // The row has four elements even for a control that does not exist, where the name is followed
    // by three empty texts. A reader can thus use the indexes without checking the size.
    QCOMPARE(row.count(), 4);
    QCOMPARE(row.at(0).toText(), control);
    QCOMPARE(render(row.at(1)), value);
    QCOMPARE(row.at(2).toText(), kind);
    QCOMPARE(row.at(3).toText(), flag);
}

void tst_UserDefCodec::loadGivesTheValueBack_data() {
    addCases();
}

// Stored, then loaded into a fresh form, each value encodes the same again.
void tst_UserDefCodec::loadGivesTheValueBack() {
    QFETCH(QString, control);
    TfrmZezSets* f = openForm();
    prepare(f, QString::fromUtf8(QTest::currentDataTag()));
    const Variant row = conditions::EncodeUserDefRow(f, dates(f), control);
    // The form's design gives a panel its style; the fresh form is of the same design.
    auto* panel = qobject_cast<controls::TSelectPanel*>(f->findComponent(control));
    // The style has to be read before free() destroys the panel. For a control that is no select
    // panel the value is only a filler, as the fresh lookup below then finds no panel either.
    const controls::TSelectStyle style = panel ? panel->style() : controls::sp_Range;
    f->free();
    f = openForm();
    // prepare() turns splTA002 into a user choice panel in two cases, and a new form knows nothing
    // of that. Without this step the row would meet a panel of another style than the one it was
    // stored from.
    if (auto* fresh = qobject_cast<controls::TSelectPanel*>(f->findComponent(control)))
        fresh->setStyle(style);
    // Something else in the list, to show loading replaces it.
    f->splTA003->ListBox->AddRow({QStringLiteral("X"), QStringLiteral("別的")});
    f->cboKind->setItemIndex(1);
    // The box starts in the opposite state: ticked when N was stored, unticked when Y was. Loading
    // therefore has to change it, and a load that did nothing would fail the comparison. An array
    // is ruled out before its text is asked for.
    f->chkPrinted->setChecked(!row.at(1).isArray() && row.at(1).toText() == QLatin1String("N"));
    QVERIFY(conditions::ApplyUserDefRow(f, dates(f), row));
    // The loaded form is judged by encoding it again, so the check covers what would be stored
    // next and needs no separate code for each class of control.
    QCOMPARE(render(conditions::EncodeUserDefRow(f, dates(f), control).at(1)), render(row.at(1)));
}

// begin and end are the bounds as the panel should show them in the row's date kind: 20040105 in
// kind 4 is year 2004 - 1911 = 93, shown as 93/01/05. rows is the list's length afterwards,
// starting from one old row.
void tst_UserDefCodec::loadByKind_data() {
    QTest::addColumn<QString>("sys001");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("begin");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("userChoice");
    // A range leaves the list alone (one old row); a list value replaces the list.
    QTest::newRow("date range in kind 4") << "4"
                                          << "splDate"
                                          << "20040105~20040131"
                                          << "sp_Range"
                                          << ""
                                          << "93/01/05"
                                          << "93/01/31" << 1 << true;
    // Nothing before the tilde means an open begin, so the old text in that bound has to go. The
    // end appears day first.
    QTest::newRow("date range in kind 3, begin open") << "3"
                                                      << "splDate"
                                                      << "~20040131"
                                                      << "sp_Range"
                                                      << ""
                                                      << ""
                                                      << "31/01/2004" << 1 << true;
    // For a discrete panel neither the bounds nor userChoice is compared, so the last column has
    // no effect in this row.
    QTest::newRow("empty list empties the list") << "1"
                                                 << "splTA003"
                                                 << ""
                                                 << "sp_Discrete"
                                                 << ""
                                                 << ""
                                                 << "" << 0 << true;
    // Y sends the value to the bounds, and the old list row stays, hence a count of 1. With N in
    // the next row the empty value goes to the list and clears it, hence 0.
    QTest::newRow("user choice Y takes the range") << "1"
                                                   << "splTA002"
                                                   << "C1~C2"
                                                   << "sp_UserChoice"
                                                   << "Y"
                                                   << "C1"
                                                   << "C2" << 1 << true;
    QTest::newRow("user choice N takes the list") << "1"
                                                  << "splTA002"
                                                  << ""
                                                  << "sp_UserChoice"
                                                  << "N"
                                                  << ""
                                                  << "" << 0 << false;
}

void tst_UserDefCodec::loadByKind() {
    QFETCH(QString, sys001);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    QFETCH(QString, flag);
    QFETCH(QString, begin);
    QFETCH(QString, end);
    QFETCH(int, rows);
    QFETCH(bool, userChoice);
    // Has to come before openForm(), since the form takes its date kind from the installation when
    // it opens.
    m_inst->setSystemInfo(QStringLiteral("Sys001"), sys001);
    TfrmZezSets* f = openForm();
    auto* panel = qobject_cast<controls::TSelectPanel*>(f->findComponent(control));
    QVERIFY(panel);
    panel->setStyle(kind == QLatin1String("sp_Discrete")     ? controls::sp_Discrete
                    : kind == QLatin1String("sp_UserChoice") ? controls::sp_UserChoice
                                                             : controls::sp_Range);
    // Old content goes into both the list and the begin bound, so that the checks can tell a part
    // that was replaced from one that was left alone.
    panel->ListBox->AddRow({QStringLiteral("old"), QStringLiteral("舊")});
    panel->edBegin->setText(QStringLiteral("old"));
    QVERIFY(conditions::ApplyUserDefRow(f, dates(f), Variant(QList<Variant>{control, value, kind, flag})));
    // The bounds are compared only where the value was meant for them; in a list or with the
    // choice set to N they are not the target.
    if (userChoice && kind != QLatin1String("sp_Discrete")) {
        // An open bound shows the empty picture.
        QCOMPARE(begin.isEmpty() ? f->NormalizeDate(panel->edBegin->text()) : panel->edBegin->text(), begin);
        QCOMPARE(end.isEmpty() ? f->NormalizeDate(panel->edFinal->text()) : panel->edFinal->text(), end);
    }
    // A range must leave the one old row in place, while an empty list value must bring the count
    // to 0.
    QCOMPARE(panel->ListBox->items()->count(), rows);
    if (kind == QLatin1String("sp_UserChoice"))
        QCOMPARE(panel->userChoice(), userChoice);
}

void tst_UserDefCodec::datesTheFormCannotShowAreRefused_data() {
    QTest::addColumn<QString>("sys001");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("kind");
    // Two Minguo digits end with 2010 (Minguo 99), and none start before 1911: a mask too small
    // would show another date.
    QTest::newRow("2024 in kind 4") << "4"
                                    << "edPrintDate"
                                    << "20240131"
                                    << "";
    // The begin fits, as 2010 - 1911 = 99, but the end does not, as 2011 - 1911 = 100 needs a
    // third digit. One bad bound is enough to refuse the whole range.
    QTest::newRow("a range ending in 2011 in kind 4") << "4"
                                                      << "splDate"
                                                      << "20100101~20110101"
                                                      << "sp_Range";
    // 1910 - 1911 = -1, and no mask can show a year before the first.
    QTest::newRow("before the Minguo era in kind 5") << "5"
                                                     << "edPrintDate"
                                                     << "19100101"
                                                     << "";
    // The row's name finds the control in any case; it is a date field all the same.
    QTest::newRow("a date field named in another case") << "1"
                                                        << "EDPRINTDATE"
                                                        << "2004x"
                                                        << "";
}

void tst_UserDefCodec::datesTheFormCannotShowAreRefused() {
    QFETCH(QString, sys001);
    QFETCH(QString, control);
    QFETCH(QString, value);
    QFETCH(QString, kind);
    m_inst->setSystemInfo(QStringLiteral("Sys001"), sys001);
    TfrmZezSets* f = openForm();
    // The row may spell the name in another case, so the control's own name is used to encode its
    // state before and after.
    const QString own = f->findComponent(control)->name();
    // The state is taken before the attempt because a refused row must change nothing, not even
    // the bound of a range that would have fitted.
    const QString before = render(conditions::EncodeUserDefRow(f, dates(f), own).at(1));
    QString problem;
    QVERIFY(!conditions::ApplyUserDefRow(f, dates(f), Variant(QList<Variant>{control, value, kind, ""}),
                                         &problem));
    // Only the end of the message is compared, with its colon; what stands in front of it is left
    // open. On failure the full text is printed.
    QVERIFY2(problem.endsWith(QStringLiteral(": 日期格式錯誤")), qPrintable(problem));
    QCOMPARE(render(conditions::EncodeUserDefRow(f, dates(f), own).at(1)), before);
}

// The value mixes a full row, a plain text, a row with one column and a row with none. The plain
// text and the empty row are skipped, and the short row is filled up with empty texts to three
// columns, so M02 comes back with two empty columns behind it.
void tst_UserDefCodec::loadListRowsTakesArraysOnly() {
    TfrmZezSets* f = openForm();
    const Variant value(QList<Variant>{
        Variant(QList<Variant>{"M01", "一號", "甲"}),
        Variant("not a row"),
        Variant(QList<Variant>{"M02"}),
        Variant(QList<Variant>{}),
    });
    conditions::LoadListRows(f->splTA003, value);
    QCOMPARE(conditions::PanelRows(f->splTA003),
             (QList<QStringList>{{"M01", "一號", "甲"}, {"M02", "", ""}}));
    // A value that is no array holds no rows, and loading it still empties the list: the two rows
    // from above must be gone.
    conditions::LoadListRows(f->splTA003, Variant(QStringLiteral("M01")));
    QCOMPARE(f->splTA003->ListBox->items()->count(), 0);
}

// Each shape names one reader, and parts holds what that reader gives back, written as texts. For
// a choice that is the index and then the text. Where read is false the reader must refuse the
// value, and parts is not compared.
void tst_UserDefCodec::storedShapes_data() {
    QTest::addColumn<QString>("shape");
    QTest::addColumn<Variant>("stored");
    QTest::addColumn<bool>("read");
    QTest::addColumn<QStringList>("parts"); // as read
    const auto list = [](const QList<Variant>& v) { return Variant(v); };
    // Only the first tilde divides the text, so everything after it, further tildes included,
    // belongs to the end bound.
    QTest::newRow("range text") << "range" << Variant("a~b~c") << true << QStringList{"a", "b~c"};
    QTest::newRow("range text without ~") << "range" << Variant("a") << true << QStringList{"a", ""};
    // Bounds that are stored apart are taken as they are and not divided again at their tildes.
    QTest::newRow("range parts") << "range" << list({"a~", "~b"}) << true << QStringList{"a~", "~b"};
    // A range stored as parts needs exactly two plain ones: one part, three parts or a list row in
    // the array are each refused.
    QTest::newRow("range of one part") << "range" << list({"a"}) << false << QStringList();
    QTest::newRow("range of three parts") << "range" << list({"a", "b", "c"}) << false << QStringList();
    QTest::newRow("range of list rows") << "range" << list({list({"a", "b"})}) << false << QStringList();
    // A separator at the end counts, so a;;b; gives four cells, the second and the last of them
    // empty.
    QTest::newRow("cells text") << "cells" << Variant("a;;b;") << true << QStringList{"a", "", "b", ""};
    // Empty text means no cells at all, not one empty cell.
    QTest::newRow("cells, empty text") << "cells" << Variant("") << true << QStringList();
    QTest::newRow("cells parts") << "cells" << list({"a;b", "c"}) << true << QStringList{"a;b", "c"};
    QTest::newRow("cells with a row in them")
        << "cells" << list({"a", list({"b"})}) << false << QStringList();
    // Plain text that reads as a number is an item index. Other text gets index -1, which means
    // that no item is chosen and the text itself counts.
    QTest::newRow("choice index") << "choice" << Variant("2") << true << QStringList{"2", "2"};
    QTest::newRow("choice text") << "choice" << Variant("壓鑄模") << true << QStringList{"-1", "壓鑄模"};
    // Being wrapped in an array marks the value as text, so the 2 is not taken for an index. This
    // is how the encoder stores a typed text that looks like a number.
    QTest::newRow("choice text that reads as a number")
        << "choice" << list({"2"}) << true << QStringList{"-1", "2"};
    QTest::newRow("choice of two parts") << "choice" << list({"2", "3"}) << false << QStringList();
    // Spaces around the number are ignored, but words are refused, and so is a number wrapped in
    // an array.
    QTest::newRow("number") << "number" << Variant(" 7 ") << true << QStringList{"7"};
    QTest::newRow("no number") << "number" << Variant("seven") << false << QStringList();
    QTest::newRow("number as parts") << "number" << list({"7"}) << false << QStringList();
}

void tst_UserDefCodec::storedShapes() {
    QFETCH(QString, shape);
    QFETCH(Variant, stored);
    QFETCH(bool, read);
    QFETCH(QStringList, parts);
    QStringList got;
    bool ok = false;
    if (shape == QLatin1String("range")) {
        QString b, e;
        ok = conditions::ReadStoredRange(stored, &b, &e);
        got = {b, e};
    } else if (shape == QLatin1String("cells")) {
        ok = conditions::ReadStoredCells(stored, &got);
    } else if (shape == QLatin1String("choice")) {
        // Starts at 0 and not at -1, so that the expected -1 can only come from the reader.
        int index = 0;
        QString text;
        ok = conditions::ReadStoredChoice(stored, &index, &text);
        got = {QString::number(index), text};
    } else {
        // Any shape name not handled above lands here, so a new shape in the table needs its own
        // branch before this one.
        int n = 0;
        ok = conditions::ReadStoredNumber(stored, &n);
        got = {QString::number(n)};
    }
    // The verdict is compared in each row, the output only after a successful read. After a
    // refusal, got may hold starting values that mean nothing.
    QCOMPARE(ok, read);
    if (read)
        QCOMPARE(got, parts);
}

QTEST_MAIN(tst_UserDefCodec)
#include "tst_userdefcodec.moc"
