/*
 * Pins down how a string list parses and writes text, comma text and Name=Value lines, and how it
 * behaves when sorted. Input is read leniently but written in one fixed form, so the data tables
 * give the input, the items and the text written back separately. Bad indexes and forbidden
 * operations are reported by exceptions from the standard library.
 */
#include "platform/components/StringList.h"

#include <QtTest>

using namespace platform;

class tst_StringList : public QObject {
    Q_OBJECT
private slots:
    void textRoundTrip_data();
    void textRoundTrip();
    void commaText_data();
    void commaText();
    void namesAndValues();
    void sortedAndDuplicates();
    void badIndexRaises();
};

void tst_StringList::textRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("textBack");
    // CR LF, LF and CR alone end a line on reading. Writing puts CR LF after each line including
    // the last, so "a\nb" comes back longer than it went in.
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::newRow("LF, no final break") << "a\nb" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::newRow("CR only") << "a\rb" << QStringList{"a", "b"} << "a\r\nb\r\n";
    QTest::newRow("empty line kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"} << "a\r\n\r\nb\r\n";
    QTest::newRow("empty") << "" << QStringList{} << "";
}

void tst_StringList::textRoundTrip() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, textBack);
    StringList s;
    s.setText(text);
    QCOMPARE(s.toList(), lines);
    QCOMPARE(s.text(), textBack);
}

void tst_StringList::commaText_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("output");
    QTest::newRow("plain") << "a,b,c" << QStringList{"a", "b", "c"} << "a,b,c";
    // A doubled quote inside quotes stands for one, so the second item reads say "hi". It is
    // quoted again on output because of its blank and its quotes.
    QTest::newRow("quoted with comma and quote")
        << "\"x,y\",\"say \"\"hi\"\"\"" << QStringList{"x,y", "say \"hi\""} << "\"x,y\",\"say \"\"hi\"\"\"";
    // The blank after the comma adds no empty item: "a b, c" gives three items, not four.
    QTest::newRow("blanks separate unquoted items") << "a b, c" << QStringList{"a", "b", "c"} << "a,b,c";
    QTest::newRow("empty items") << "a,,b" << QStringList{"a", "", "b"} << "a,\"\",b";
}

void tst_StringList::commaText() {
    QFETCH(QString, input);
    QFETCH(QStringList, items);
    QFETCH(QString, output);
    StringList s;
    s.setCommaText(input);
    QCOMPARE(s.toList(), items);
    QCOMPARE(s.commaText(), output);
}

void tst_StringList::namesAndValues() {
    StringList s;
    s.setText(QStringLiteral("Server=app1\r\nPort=211\r\nnote"));
    QCOMPARE(s.value(QStringLiteral("server")), QStringLiteral("app1"));
    QCOMPARE(s.name(1), QStringLiteral("Port"));
    // The line "note" has no equals sign, so it has no name, though it still counts as a line.
    QCOMPARE(s.name(2), QString());
    QCOMPARE(s.value(QStringLiteral("missing")), QString());
    s.setValue(QStringLiteral("PORT"), QStringLiteral("212"));
    QCOMPARE(s.at(1), QStringLiteral("PORT=212")); // written with the name as given
    s.setValue(QStringLiteral("Port"), QString()); // an empty value removes the line
    // Removing Port leaves Server and note. An unknown name is then appended, so User lands at
    // index 2, and note has moved up to 1.
    QCOMPARE(s.count(), 2);
    s.setValue(QStringLiteral("User"), QStringLiteral("ann"));
    QCOMPARE(s.indexOfName(QStringLiteral("user")), 2);
    QCOMPARE(s.indexOf(QStringLiteral("NOTE")), 1);
}

void tst_StringList::sortedAndDuplicates() {
    StringList s;
    s.add(QStringLiteral("pear"));
    s.add(QStringLiteral("Apple"));
    s.add(QStringLiteral("apple"));
    s.setSorted(true);
    // Switching sorting on orders the existing lines without regard to case and keeps both
    // spellings of apple, in the order they were added.
    QCOMPARE(s.toList(), (QStringList{"Apple", "apple", "pear"}));
    QCOMPARE(s.add(QStringLiteral("APPLE")), -1); // ignored as a duplicate
    // The list is Apple, apple, pear at this point, so fig goes in at index 2.
    QCOMPARE(s.add(QStringLiteral("fig")), 2);
    s.setDuplicates(Duplicates::Accept);
    QCOMPARE(s.add(QStringLiteral("Fig")), 3); // after the equal one
    s.setDuplicates(Duplicates::Error);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, s.add(QStringLiteral("PEAR")));
    // A sorted list chooses the position itself, so inserting at a given index is refused.
    QVERIFY_THROWS_EXCEPTION(std::logic_error, s.insert(0, QStringLiteral("x")));
}

void tst_StringList::badIndexRaises() {
    StringList s(QStringList{"a"});
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.at(1));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.remove(-1));
    // With one line, index 1 is valid for insert, where it means append, but not for at(). Index 3
    // would leave a gap.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, s.insert(3, QStringLiteral("b")));
    s.insert(1, QStringLiteral("b"));
    s.exchange(0, 1);
    QCOMPARE(s.toList(), (QStringList{"b", "a"}));
}

// The list needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_StringList)
#include "tst_stringlist.moc"
