#include <QtTest>
class TestKTForm : public QObject { Q_OBJECT };
QTEST_MAIN(TestKTForm)
#include "tst_ktform.moc"
