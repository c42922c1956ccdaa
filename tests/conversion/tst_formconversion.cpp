#include <QtTest>
class TestFormConversion : public QObject { Q_OBJECT };
QTEST_MAIN(TestFormConversion)
#include "tst_formconversion.moc"
