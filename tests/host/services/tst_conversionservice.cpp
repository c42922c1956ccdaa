#include "ServiceFixture.h"

#include "host/services/ConversionService.h"

using platform::Variant;

class tst_ConversionService : public QObject {
    Q_OBJECT

private slots:
    void texts_data() {
        QTest::addColumn<QString>("traditional");
        QTest::addColumn<QString>("simplified");
        QTest::newRow("software experience") << "體驗軟體"
                                             << "体验软体";
        QTest::newRow("phrase: hair, not to send") << "頭髮"
                                                   << "头发";
        QTest::newRow("phrase: dry") << "乾燥"
                                     << "干燥";
        QTest::newRow("development") << "發展"
                                     << "发展";
        QTest::newRow("no counterpart stays") << "ABC 123 あいう"
                                              << "ABC 123 あいう";
        QTest::newRow("empty") << ""
                               << "";
    }
    void texts() {
        QFETCH(QString, traditional);
        QFETCH(QString, simplified);
        host::ConversionService service;
        QCOMPARE(service.call("BIG5toGB", {Variant(traditional)}).toText(), simplified);
        QCOMPARE(service.call("Big5ToGB", {Variant(traditional)}).toText(), simplified);
        QCOMPARE(service.call("GBtoBig5", {Variant(simplified)}).toText(), traditional);
        QCOMPARE(service.call("GBToBig5", {Variant(simplified)}).toText(), traditional);
    }

    void arraysElementByElement() {
        host::ConversionService service;
        Variant one = Variant::array(1, 3);
        one[1] = Variant("體驗");
        one[2] = Variant(qint64(7));
        one[3] = Variant::null();
        const Variant a = service.call("BIG5toGB", {one});
        QCOMPARE(a.bounds(), (platform::ArrayBounds{1, 3}));
        QCOMPARE(a.at(1).toText(), QString("体验"));
        QCOMPARE(a.at(2), Variant(qint64(7)));
        QVERIFY(a.at(3).isNull());

        Variant two = Variant::array2D({0, 1}, {0, 1});
        two.element(0, 0) = Variant("Sys001");
        two.element(0, 1) = Variant("NRV002");
        two.element(1, 0) = Variant("1");
        two.element(1, 1) = Variant("示範精密模具");
        const Variant b = service.call("BIG5toGB", {two});
        QCOMPARE(b.dimensions(), 2);
        QCOMPARE(b.at(0, 0).toText(), QString("Sys001"));
        QCOMPARE(b.at(1, 1).toText(), QString("示范精密模具"));
        QCOMPARE(service.call("GBtoBig5", {b}).at(1, 1).toText(), QString("示範精密模具"));
    }

    void otherValuesUnchanged_data() {
        QTest::addColumn<Variant>("value");
        QTest::newRow("integer") << Variant(qint64(42));
        QTest::newRow("float") << Variant(0.25);
        QTest::newRow("boolean") << Variant(true);
        QTest::newRow("null") << Variant::null();
        QTest::newRow("empty") << Variant();
    }
    void otherValuesUnchanged() {
        QFETCH(Variant, value);
        host::ConversionService service;
        QCOMPARE(service.call("BIG5toGB", {value}), value);
        QCOMPARE(service.call("GBtoBig5", {value}), value);
    }

    void servicesObjectForwards() {
        ServiceFixture f;
        f.setUp(5);
        Variant m = ServiceFixture::manager();
        QCOMPARE(platform::invoke(m, "BIG5toGB", {Variant("體驗軟體")}).toText(), QString("体验软体"));
        QCOMPARE(platform::invoke(m, "GBToBig5", {Variant("头发")}).toText(), QString("頭髮"));
    }
};

QTEST_MAIN(tst_ConversionService)
#include "tst_conversionservice.moc"
