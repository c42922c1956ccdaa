#pragma once

#include "capture/CaptureAddOn.h"
#include "conversion/KTForm.h"
#include "platform/components/Label.h"
#include "platform/components/MessageDialog.h"
#include "platform/components/Panel.h"
#include "platform/components/StringGrid.h"
#include "platform/report/Report.h"
#include "platform/system/RegistryStoreWriter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

// A throw-away installation of the capture tool: a registry store naming the tool folder, the
// folder with its settings file, Resource folder and converter library, and the file the test
// library records its calls in. Windows created while it lives register with it.
class CaptureTool {
public:
    CaptureTool() {
        toolFolder = dir.filePath(QStringLiteral("Quorlex"));
        QDir().mkpath(toolFolder);
        registryFile = dir.filePath(QStringLiteral("registry.ini"));
        recordFile = dir.filePath(QStringLiteral("received.jsonl"));
        qputenv("CORVANE_REGISTRY", registryFile.toLocal8Bit());
        qputenv("TANDREL_RECORD", recordFile.toLocal8Bit());
    }
    ~CaptureTool() {
        for (const char* name : {"CORVANE_REGISTRY", "TANDREL_RECORD"})
            qunsetenv(name);
    }

    QString resourceFolder() const { return toolFolder + QStringLiteral("/Resource"); }
    QString libraryFolder() const { return toolFolder + QStringLiteral("/Bin/TandrelDll"); }

    // The registry value naming the tool folder (native unless given).
    [[nodiscard]] bool registerTool(const QString& path = {}) const {
        platform::RegistryStoreWriter w(registryFile);
        w.writeString(QStringLiteral("SOFTWARE\\NRV\\Quorlex"), QStringLiteral("QuorlexPath"),
                      path.isEmpty() ? toolFolder : path);
        return w.save();
    }

    [[nodiscard]] bool writeSettings(const QByteArray& content,
                                     const QString& fileName = QStringLiteral("Quorlex.ini")) const {
        return writeFile(toolFolder + QLatin1Char('/') + fileName, content);
    }

    // Installed, enabled, with a converter library: what a working tool looks like.
    [[nodiscard]] bool install(const QString& library = QStringLiteral(TANDREL_LIBRARY)) const {
        return registerTool() && writeSettings("[CAPTURE SETTINGS]\r\nENABLED=TRUE\r\n") &&
               installLibrary(library);
    }

    [[nodiscard]] bool installLibrary(const QString& builtFile,
                                      const QString& name = QStringLiteral("libTandrel.so")) const {
        QDir().mkpath(libraryFolder());
        const QString target = libraryFolder() + QLatin1Char('/') + name;
        QFile::remove(target);
        return QFile::copy(builtFile, target);
    }

    [[nodiscard]] static bool writeFile(const QString& path, const QByteArray& content) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(content) == content.size();
    }

    // What the test library recorded, one object per event.
    QList<QJsonObject> records() const {
        QList<QJsonObject> out;
        QFile f(recordFile);
        if (!f.open(QIODevice::ReadOnly))
            return out;
        while (!f.atEnd()) {
            const QByteArray line = f.readLine().trimmed();
            if (!line.isEmpty())
                out.append(QJsonDocument::fromJson(line).object());
        }
        return out;
    }

    QTemporaryDir dir;
    QString toolFolder;
    QString registryFile;
    QString recordFile;
};

// Every message box shown while it lives, answered with OK instead of being shown.
class MessageLog {
public:
    MessageLog() {
        platform::setMessageDialogResponder([this](const platform::MessageDialogRequest& r) {
            texts.append(r.text);
            return int(platform::mrOk);
        });
    }
    ~MessageLog() { platform::setMessageDialogResponder({}); }
    QStringList texts;
};

// Lets windows that were just created finish their registration, as the event loop does.
inline void settle() {
    QCoreApplication::sendPostedEvents();
}

// A condition window: a panel across the top corner holding a label and an order grid of three
// records (one fixed row of field names, one fixed column of record numbers, two fields).
class TfrmCaptureOrders : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmCaptureOrders(platform::Component* owner = nullptr) : conversion::TKTForm(owner) {
        setName(QStringLiteral("frmCaptureOrders"));
        setCaption(QStringLiteral("模具訂單查詢"));
        setBounds(0, 0, 400, 240);
        panel = new platform::Panel(this);
        panel->setName(QStringLiteral("pnlTop"));
        panel->setParentControl(this);
        panel->setAlign(platform::Align::Client);
        label = new platform::Label(this);
        label->setName(QStringLiteral("lblOrders"));
        label->setParentControl(panel);
        label->setCaption(QStringLiteral("訂單"));
        grid = new platform::StringGrid(this);
        grid->setName(QStringLiteral("grdOrders"));
        grid->setParentControl(panel);
        grid->setBounds(8, 60, 300, 120);
        grid->setColCount(3);
        grid->setRowCount(4);
        const QStringList heads{"#", "TA001", "TA002"};
        for (int c = 0; c < 3; ++c)
            grid->setCell(c, 0, heads[c]);
        const QList<QStringList> records{{"1", "A01", "模具甲"}, {"2", "A02", "模具乙"}, {"3", "B01", ""}};
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                grid->setCell(c, r + 1, records[r][c]);
    }

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable t(QStringLiteral("TfrmCaptureOrders"),
                                               &conversion::TKTForm::staticProperties());
        return t;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    platform::Panel* panel = nullptr;
    platform::Label* label = nullptr;
    platform::StringGrid* grid = nullptr;
};

// A layout window: a report with a background picture (left half red, right half blue, 80 x 40
// pixels at 96 dpi) and one without.
class TfrmCaptureLayout : public conversion::TKTForm {
    Q_OBJECT
public:
    explicit TfrmCaptureLayout(platform::Component* owner = nullptr) : conversion::TKTForm(owner) {
        setName(QStringLiteral("frmCaptureLayout"));
        setCaption(QStringLiteral("模具訂單"));
        withBackground = new platform::Report(this);
        withBackground->setName(QStringLiteral("QuickRep1"));
        QImage image(80, 40, QImage::Format_RGB32);
        image.setDotsPerMeterX(3780); // 96 dpi
        image.setDotsPerMeterY(3780);
        QPainter p(&image);
        p.fillRect(0, 0, 40, 40, Qt::red);
        p.fillRect(40, 0, 40, 40, Qt::blue);
        p.end();
        withBackground->setBackgroundImage(image);
        plain = new platform::Report(this);
        plain->setName(QStringLiteral("QuickRep2"));
    }

    static const platform::PropertyTable& staticProperties() {
        static const platform::PropertyTable t(QStringLiteral("TfrmCaptureLayout"),
                                               &conversion::TKTForm::staticProperties());
        return t;
    }
    const platform::PropertyTable& properties() const override { return staticProperties(); }

    platform::Report* withBackground = nullptr;
    platform::Report* plain = nullptr;
};

// The capture button a window was given, or null.
inline platform::Control* captureButton(const platform::Form* window) {
    return qobject_cast<platform::Control*>(
        window->findComponent(QString::fromLatin1(capture::kCaptureButtonName)));
}
