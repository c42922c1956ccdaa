/*
 * Drives the edit and button controls the way a user and a program would, with simulated keys and
 * clicks on the underlying Qt widgets next to calls of the setters. Each test gets a fresh, active
 * form from init, places its controls there and loses them with the form in cleanup. Many checks
 * count calls of OnChange or OnClick through a lambda that captures a local by reference, so the
 * exact moment at which an event fires is part of what is tested. Typing needs the control focused
 * first.
 */
#include "platform/components/CheckBox.h"
#include "platform/components/Edit.h"
#include "platform/components/Form.h"
#include "platform/components/MaskEdit.h"
#include "platform/components/Memo.h"
#include "platform/components/RadioButton.h"
#include "platform/components/SpeedButton.h"
#include "platform/components/SpinEdit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QtTest>

using namespace platform;

// init and cleanup run around each test function and also around each data row, so no state
// carries over from one row to the next.
class tst_EditControls : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void editChangeFiresOnRealChangesOnly();
    void editCharCaseAndMaxLength();
    void maskPictureAndTypedText_data();
    void maskPictureAndTypedText();
    void maskEditing();
    void emptyMaskIsPlainEdit();
    void memoLines();
    void checkBoxCycle_data();
    void checkBoxCycle();
    void radioButtonsExclusive();
    void speedButtonGroup();
    void spinEditValue();

private:
    // The form is passed as owner and also set as parent, and tests do not delete the returned
    // pointer. Controls are 24 high, so tops of 10, 40 and 70 do not overlap.
    template <class T> T* place(int top) {
        auto* c = new T(m_form);
        c->setParentControl(m_form);
        c->setBounds(10, top, 150, 24);
        return c;
    }
    // Focus may arrive only after events are handled, so the check is repeated until it holds or
    // times out. A timeout returns from this helper only, and the calling test goes on with the
    // failure recorded.
    void focus(Control* c) {
        c->setFocus();
        QTRY_VERIFY(c->focused());
    }
    Form* m_form = nullptr;
};

void tst_EditControls::init() {
    m_form = new Form;
    m_form->setBounds(0, 0, 400, 400);
    m_form->show();
    // Keyboard focus needs an active window, so the form is activated and waited for before a test
    // sends keys.
    QApplication::setActiveWindow(m_form->widget());
    QVERIFY(QTest::qWaitForWindowActive(m_form->widget()));
}

void tst_EditControls::cleanup() {
    delete m_form;
}

void tst_EditControls::editChangeFiresOnRealChangesOnly() {
    auto* e = place<Edit>(10);
    int changes = 0;
    e->OnChange = NotifyEvent([&changes](Component*) { ++changes; });
    focus(e);
    // Each typed character counts as one change, giving 2.
    QTest::keyClicks(e->widget(), QStringLiteral("ab"));
    QCOMPARE(changes, 2);
    // Assigning the text that is already there must stay silent.
    e->setText(QStringLiteral("ab"));
    QCOMPARE(changes, 2);
    // Setting by property name goes through the same change check as the setter and fires once.
    e->setPropertyValue(QStringLiteral("Text"), QStringLiteral("xyz"));
    QCOMPARE(changes, 3);
    e->selectAll();
    QCOMPARE(e->selText(), QStringLiteral("xyz"));
    // Removing three selected characters is one change, not three.
    QTest::keyClick(e->widget(), Qt::Key_Backspace);
    QCOMPARE(e->text(), QString());
    QCOMPARE(changes, 4);
}

void tst_EditControls::editCharCaseAndMaxLength() {
    auto* e = place<Edit>(10);
    e->setCharCase(ecUpperCase);
    e->setMaxLength(4);
    focus(e);
    // The fifth letter is over the limit of 4 and is refused, while the others turn to upper case
    // as they are typed.
    QTest::keyClicks(e->widget(), QStringLiteral("ab1cd"));
    QCOMPARE(e->text(), QStringLiteral("AB1C"));
    // Text set by a program obeys both settings too: lower becomes LOWE.
    e->setText(QStringLiteral("lower"));
    QCOMPARE(e->text(), QStringLiteral("LOWE"));
    // A password character changes only the display; the text read back stays readable.
    e->setPasswordChar(QStringLiteral("*"));
    QCOMPARE(e->lineEdit()->echoMode(), QLineEdit::Password);
    QCOMPARE(e->text(), QStringLiteral("LOWE"));
}

void tst_EditControls::maskPictureAndTypedText_data() {
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("emptyPicture");
    QTest::addColumn<QString>("emptyText");
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("text");
    // A mask has three parts split by semicolons: the picture, 1 or 0 for keeping literals in the
    // text, and the character shown for a blank. Open places read as spaces in the text whatever
    // that character is, so ____/__/__ on screen gives "    /  /  ".
    QTest::newRow("date, literals saved, blank _") << "!9999/99/99;1;_"
                                                   << "20040305"
                                                   << "____/__/__"
                                                   << "    /  /  "
                                                   << "2004/03/05"
                                                   << "2004/03/05";
    QTest::newRow("date, literals saved, blank space") << "9999/99/99;1; "
                                                       << "20040305"
                                                       << "    /  /  "
                                                       << "    /  /  "
                                                       << "2004/03/05"
                                                       << "2004/03/05";
    // With 0 in the second part the slashes stay out of the text, and an empty date reads as eight
    // spaces, one for each open place.
    QTest::newRow("date, literals not saved") << "!9999/99/99;0;_"
                                              << "20040305"
                                              << "____/__/__"
                                              << "        "
                                              << "2004/03/05"
                                              << "20040305";
    QTest::newRow("partly typed, literals saved") << "!9999/99/99;1;_"
                                                  << "2004"
                                                  << "____/__/__"
                                                  << "    /  /  "
                                                  << "2004/__/__"
                                                  << "2004/  /  ";
    // Refused letters do not use up a place: from 1a2b34 the digits 1, 2, 3 and 4 fill the four
    // places in turn.
    QTest::newRow("letters dropped in digit places") << "99/99;1;_"
                                                     << "1a2b34"
                                                     << "__/__"
                                                     << "  /  "
                                                     << "12/34"
                                                     << "12/34";
    // The doubled backslash is C++ escaping; the mask holds one, which makes the dash a literal.
    // The > turns ab into AB.
    QTest::newRow("upper-case letters, escaped literal") << ">LL\\-00;0;_"
                                                         << "ab12"
                                                         << "__-__"
                                                         << "    "
                                                         << "AB-12"
                                                         << "AB12";
    // The year takes three places, so its leading zero has to be typed and is kept in the text.
    QTest::newRow("Minguo date, three-digit year") << "999/99/99;1; "
                                                   << "0930305"
                                                   << "   /  /  "
                                                   << "   /  /  "
                                                   << "093/03/05"
                                                   << "093/03/05";
}

void tst_EditControls::maskPictureAndTypedText() {
    QFETCH(QString, mask);
    QFETCH(QString, typed);
    QFETCH(QString, emptyPicture);
    QFETCH(QString, emptyText);
    QFETCH(QString, picture);
    QFETCH(QString, text);
    auto* e = place<MaskEdit>(10);
    e->setPropertyValue(QStringLiteral("EditMask"), mask);
    // editText gives the picture as shown, and Text gives the value a program reads. The two
    // differ wherever a blank is shown as _ or literals are not saved.
    QCOMPARE(e->editText(), emptyPicture);
    QCOMPARE(e->propertyValue(QStringLiteral("Text")).toString(), emptyText);
    int changes = 0;
    e->OnChange = NotifyEvent([&changes](Component*) { ++changes; });
    focus(e); // selects the whole picture, so typing starts at the first position
    QTest::keyClicks(e->widget(), typed);
    QCOMPARE(e->editText(), picture);
    QCOMPARE(e->text(), text);
    // Only the presence of a change is checked, not how many the typing causes.
    QVERIFY(changes > 0);

    // Setting the text back gives the same picture.
    e->setText(QString());
    QCOMPARE(e->editText(), emptyPicture);
    // Partly filled text has to survive as well: the spaces in "2004/  /  " become open places
    // again and show as 2004/__/__.
    e->setText(text);
    QCOMPARE(e->editText(), picture);
}

void tst_EditControls::maskEditing() {
    auto* e = place<MaskEdit>(10);
    e->setEditMask(QStringLiteral("!9999/99/99;1;_"));
    e->setText(QStringLiteral("2004/03/05"));
    focus(e);
    e->lineEdit()->setCursorPosition(7); // after "2004/03"
    // Backspace blanks the place before the cursor and moves onto it. The rest does not shift
    // left, so the day keeps its position.
    QTest::keyClick(e->widget(), Qt::Key_Backspace);
    QCOMPARE(e->editText(), QStringLiteral("2004/0_/05"));
    QCOMPARE(e->lineEdit()->cursorPosition(), 6);
    QTest::keyClick(e->widget(), Qt::Key_Backspace);
    // The previous key left the cursor right behind the slash at place 4, so this one steps over
    // it and blanks the last digit of the year at place 3.
    QTest::keyClick(e->widget(), Qt::Key_Backspace); // skips the separator
    QCOMPARE(e->editText(), QStringLiteral("200_/__/05"));
    // The 5 fills the year, then the cursor passes the slash, and 1 and 2 fill the month.
    QTest::keyClicks(e->widget(), QStringLiteral("512"));
    QCOMPARE(e->editText(), QStringLiteral("2005/12/05"));
    // Delete blanks the place ahead of the cursor, here the first digit of the day, and the 5
    // behind it stays where it is.
    QTest::keyClick(e->widget(), Qt::Key_Delete);
    QCOMPARE(e->editText(), QStringLiteral("2005/12/_5"));

    // The picture of a mask with saved literals is found by switching saving off and back
    // (how the blank test of the condition form reads it).
    const QString keep = e->text();
    // The order matters: the text is saved before the mask changes, cleared while literals are
    // off, and read once they are on again. Restoring the saved text then brings back the open
    // place as a space.
    e->setEditMask(QStringLiteral("!9999/99/99;0;_"));
    e->setText(QString());
    e->setEditMask(QStringLiteral("!9999/99/99;1;_"));
    QCOMPARE(e->text(), QStringLiteral("    /  /  "));
    e->setText(keep);
    QCOMPARE(e->text(), QStringLiteral("2005/12/ 5"));
}

void tst_EditControls::emptyMaskIsPlainEdit() {
    auto* e = place<MaskEdit>(10);
    e->setEditMask(QStringLiteral("99;1;_"));
    e->setText(QStringLiteral("12"));
    // Dropping the mask must keep the 12 already entered; only the restrictions go away.
    e->setEditMask(QString());
    QVERIFY(!e->isMasked());
    QCOMPARE(e->text(), QStringLiteral("12"));
    focus(e);
    // Moving to the end without selecting makes the next keys append; with a selection they would
    // replace the 12.
    e->lineEdit()->end(false);
    // Letters and a slash would not fit the digit places of the old mask, so their arrival shows
    // that it no longer filters.
    QTest::keyClicks(e->widget(), QStringLiteral("ab/"));
    QCOMPARE(e->text(), QStringLiteral("12ab/"));
}

void tst_EditControls::memoLines() {
    auto* m = place<Memo>(10);
    m->setBounds(10, 10, 200, 100);
    int changes = 0;
    m->OnChange = NotifyEvent([&changes](Component*) { ++changes; });
    // Replacing all lines at once fires a single change.
    m->setLines({QStringLiteral("one"), QStringLiteral("two")});
    QCOMPARE(changes, 1);
    m->setPropertyValue(QStringLiteral("Lines"), QStringList{"one", "two"});
    QCOMPARE(changes, 1); // same lines
    // The text form ends every line with CR LF, including the last one.
    QCOMPARE(m->text(), QStringLiteral("one\r\ntwo\r\n"));
    // A lone CR splits lines as well, and the missing final break makes no difference, so these
    // are the same two lines and nothing fires.
    m->setText(QStringLiteral("one\rtwo"));
    QCOMPARE(changes, 1); // any line break counts
    focus(m);
    m->textEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(m->widget(), Qt::Key_Return);
    QTest::keyClicks(m->widget(), QStringLiteral("three"));
    QCOMPARE(m->propertyValue(QStringLiteral("Lines")).toStringList(), (QStringList{"one", "two", "three"}));
    // The caret line counts from 0, so the third line is 2.
    QCOMPARE(m->caretLine(), 2);
    m->setWantReturns(false);
    // With WantReturns off the key must not add a line, and the count stays at 3.
    QTest::keyClick(m->widget(), Qt::Key_Return);
    QCOMPARE(m->lineCount(), 3);
}

void tst_EditControls::checkBoxCycle_data() {
    QTest::addColumn<bool>("allowGrayed");
    QTest::addColumn<QList<int>>("states");
    // A click moves from unchecked to checked and back; with grayed allowed the round is grayed,
    // checked, unchecked.
    QTest::newRow("two states") << false << QList<int>{cbChecked, cbUnchecked, cbChecked};
    QTest::newRow("grayed allowed") << true << QList<int>{cbGrayed, cbChecked, cbUnchecked};
}

void tst_EditControls::checkBoxCycle() {
    QFETCH(bool, allowGrayed);
    QFETCH(QList<int>, states);
    auto* c = place<CheckBox>(10);
    c->setAllowGrayed(allowGrayed);
    int clicks = 0;
    c->OnClick = NotifyEvent([&clicks](Component*) { ++clicks; });
    QList<int> seen;
    for (int i = 0; i < states.size(); ++i) {
        // The point is 6 pixels in from the left edge and half-way down, in place of the default
        // centre of the widget.
        QTest::mouseClick(c->widget(), Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        seen << c->state();
    }
    QCOMPARE(seen, states);
    QCOMPARE(clicks, int(states.size()));
    // A program change fires OnClick too, but only when the state changes.
    c->setState(cbChecked);
    c->setChecked(c->checked());
    // The first row ends checked after three clicks, so setState changes nothing and the count
    // stays 3. The second ends unchecked, so it becomes 4. Assigning the current checked value
    // adds nothing in either row.
    QCOMPARE(clicks, int(states.size()) + (states.last() == cbChecked ? 0 : 1));
    // An enumeration property accepts the name of the value as text. Grayed set this way is taken
    // even in the row where AllowGrayed is off, and it does not count as checked.
    c->setPropertyValue(QStringLiteral("State"), QStringLiteral("cbGrayed"));
    QCOMPARE(c->state(), cbGrayed);
    QVERIFY(!c->checked());
}

void tst_EditControls::radioButtonsExclusive() {
    auto* a = place<RadioButton>(10);
    auto* b = place<RadioButton>(40);
    QStringList log;
    a->setName(QStringLiteral("a"));
    b->setName(QStringLiteral("b"));
    for (RadioButton* r : {a, b})
        r->OnClick = NotifyEvent([&log](Component* s) { log << s->name(); });
    // Checking by program fires OnClick just as the mouse does, which puts the first entry in the
    // log.
    a->setChecked(true);
    QTest::mouseClick(b->widget(), Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    QVERIFY(b->checked());
    QVERIFY(!a->checked());
    b->setChecked(false); // a program may leave none checked
    QVERIFY(!a->checked() && !b->checked());
    // Two entries mean that losing the check is silent, both when a gives way to b and when b is
    // cleared by the program.
    QCOMPARE(log, (QStringList{"a", "b"}));
}

void tst_EditControls::speedButtonGroup() {
    auto* a = place<SpeedButton>(10);
    auto* b = place<SpeedButton>(40);
    a->setGroupIndex(1);
    b->setGroupIndex(1);
    // The left half is red and the right half blue, so a single pixel tells which image of the
    // strip is in use.
    QImage strip(40, 20, QImage::Format_RGB32);
    strip.fill(Qt::red);
    for (int x = 20; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            strip.setPixel(x, y, qRgb(0, 0, 255));
    a->setPropertyValue(QStringLiteral("Glyph"), strip);
    // The number of images follows from the proportions: 40 wide by 20 high makes two squares.
    QCOMPARE(a->numGlyphs(), 2); // a 40 x 20 strip holds two images
    QCOMPARE(a->currentImage().pixel(0, 0), qRgb(255, 0, 0));
    a->setEnabled(false);
    QCOMPARE(a->currentImage().pixel(0, 0), qRgb(0, 0, 255)); // the disabled image
    a->setEnabled(true);

    int clicks = 0;
    a->OnClick = NotifyEvent([&clicks](Component*) { ++clicks; });
    QTest::mouseClick(a->widget(), Qt::LeftButton);
    QVERIFY(a->down());
    QTest::mouseClick(b->widget(), Qt::LeftButton);
    QVERIFY(b->down());
    QVERIFY(!a->down());
    QTest::mouseClick(b->widget(), Qt::LeftButton); // stays down without AllowAllUp
    QVERIFY(b->down());
    // Only clicks on a are counted. Being released because b went down must not fire its OnClick,
    // so the count stays at 1.
    QCOMPARE(clicks, 1);
    auto* single = place<SpeedButton>(70);
    single->setDown(true); // a button in no group does not stay down
    QVERIFY(!single->down());
}

void tst_EditControls::spinEditValue() {
    auto* s = place<SpinEdit>(10);
    // The limits are set before the handler is attached, so the count covers only what follows.
    s->setMinValue(10);
    s->setMaxValue(99);
    int changes = 0;
    s->OnChange = NotifyEvent([&changes](Component*) { ++changes; });
    // A value beyond the limits is brought to the nearest one, so 150 becomes 99.
    s->setValue(150);
    QCOMPARE(s->value(), 99);
    QCOMPARE(s->text(), QStringLiteral("99"));
    s->setText(QStringLiteral("abc"));
    QCOMPARE(s->value(), 10); // no number reads as MinValue
    s->setText(QString());
    // The three changes are the limited value, the text abc and the empty text.
    QCOMPARE(changes, 3);
    focus(s);
    // The text was just cleared, so the typed digits make up the whole number. The first digit, 4,
    // lies below the minimum of 10 and still has to be let through for 42 to be typed.
    QTest::keyClicks(s->spinBox(), QStringLiteral("42"));
    QCOMPARE(s->value(), 42);
    QTest::keyClick(s->spinBox(), Qt::Key_Up);
    QCOMPARE(s->value(), 43);
}

QTEST_MAIN(tst_EditControls)
#include "tst_editcontrols.moc"
